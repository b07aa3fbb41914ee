#include "Metafile.h"

#include "MetafileRecords.h"
#include "TaskControl.h"

TMetafile::TMetafile(int32_t widthHmm, int32_t heightHmm, const TDeviceResolution& reference)
    : Impl(std::make_unique<TImpl>())
{
    Impl->WidthHmm = widthHmm;
    Impl->HeightHmm = heightHmm;
    Impl->Reference = reference;
}

TMetafile::~TMetafile() = default;
TMetafile::TMetafile(const TMetafile& o) : Impl(std::make_unique<TImpl>(*o.Impl)) {}
TMetafile& TMetafile::operator=(const TMetafile& o)
{
    if (this != &o)
        Impl = std::make_unique<TImpl>(*o.Impl);
    return *this;
}
TMetafile::TMetafile(TMetafile&& o) noexcept : Impl(std::make_unique<TImpl>())
{
    Impl.swap(o.Impl);
}
TMetafile& TMetafile::operator=(TMetafile&& o) noexcept
{
    Impl.swap(o.Impl);
    return *this;
}

int32_t TMetafile::WidthHmm() const
{
    return Impl->WidthHmm;
}
int32_t TMetafile::HeightHmm() const
{
    return Impl->HeightHmm;
}
const TDeviceResolution& TMetafile::Reference() const
{
    return Impl->Reference;
}
std::size_t TMetafile::RecordCount() const
{
    return Impl->Records.size();
}

namespace {

// Sets the target to a recorded state. Primitives recorded in pixels are
// pixels of the reference device: on a target of another resolution they are
// drawn in 0.01 mm through an equivalent world transform, so that they keep
// their place and size on the page.
bool SameMapping(const TRecordState& a, const TRecordState& b)
{
    return a.MapMode == b.MapMode && a.GraphicsMode == b.GraphicsMode && a.World == b.World;
}

// `previous` is the state the target was last set to from this picture, if
// any: a mapping they share is not set again, so the target keeps what it
// worked out from it (states of a fine fill differ only in their colours).
void ApplyState(TCanvas& target, const TMetafile::TImpl& m, const TRecordState& s, const TRecordState* previous)
{
    target.SetPen(s.Pen);
    target.SetBrush(m.BrushOf(s));
    if (!previous || !(previous->Font == s.Font))
        target.SetFont(s.Font);
    target.SetPolyFillMode(s.FillMode);
    if (previous && SameMapping(*previous, s))
        return;
    const QTransform world = s.GraphicsMode == TGraphicsMode::Advanced ? s.World : QTransform();
    if (s.MapMode == TMapMode::Text && !(target.Resolution() == m.Reference)) {
        const QTransform pixelsToHmm(1.0 / m.Reference.PixelsPerHmmX, 0, 0, -1.0 / m.Reference.PixelsPerHmmY, 0, 0);
        target.SetMapMode(TMapMode::HiMetric);
        target.SetGraphicsMode(TGraphicsMode::Advanced);
        target.SetWorldTransform(world * pixelsToHmm);
        return;
    }
    target.SetMapMode(s.MapMode);
    target.SetGraphicsMode(s.GraphicsMode);
    target.SetWorldTransform(s.World);
}

}  // namespace

void TMetafile::Play(TCanvas& target) const
{
    const TCanvasState saved = target.Save();
    const TImpl& m = *Impl;
    std::vector<TPoint> pts;
    int64_t current = -1;
    // By index and by value: the target may be recording into this very
    // picture, which appends to the tables while they are read.
    const std::size_t count = m.Records.size();
    for (std::size_t i = 0; i < count; ++i) {
        CheckCancel();
        const TRecord r = m.Records[i];
        if (int64_t(r.State) != current) {
            ApplyState(target, m, m.States[r.State], current < 0 ? nullptr : &m.States[std::size_t(current)]);
            current = r.State;
        }
        const TPoint* p = m.Points.data() + r.First;
        switch (r.Kind) {
        case TRecordKind::Polyline:
            pts.assign(p, p + r.Count);
            target.Polyline(pts);
            break;
        case TRecordKind::Polygon:
            pts.assign(p, p + r.Count);
            target.Polygon(pts);
            break;
        case TRecordKind::Ellipse: target.Ellipse(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
        case TRecordKind::Rectangle: target.Rectangle(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
        case TRecordKind::Pixel: target.SetPixel(p[0].X, p[0].Y, r.Value); break;
        case TRecordKind::Text: target.TextOut(p[0].X, p[0].Y, m.Texts[std::size_t(r.Value)]); break;
        case TRecordKind::Image:
            target.DrawImage(TRect{p[0].X, p[0].Y, p[1].X, p[1].Y}, m.Images[std::size_t(r.Value)]);
            break;
        }
    }
    target.Restore(saved);
}

bool TMetafile::SaveToWmf(const QString& path, QString* error) const
{
    return WriteWmf(*Impl, path, error, true);
}

bool TMetafile::SaveScratchWmf(const QString& path, QString* error) const
{
    return WriteWmf(*Impl, path, error, false);
}

QByteArray TMetafile::WmfFileBytes() const
{
    return WmfBytes(*Impl);
}

std::optional<TMetafile> TMetafile::LoadFromWmf(const QString& path, QString* error)
{
    return ReadWmf(path, error);
}
