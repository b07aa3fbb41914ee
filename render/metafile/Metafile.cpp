#include "render/metafile/Metafile.h"

#include "render/metafile/MetafileRecords.h"
#include "platform/TaskControl.h"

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

// A recorded state as Play sets it: its brush made once, and which of the
// picture's distinct fonts and mappings it has, so that a change of state
// sets only what changes (the copies of a fine fill take turns of two
// states that differ only in their colours).
struct TPlayedState {
    bool Ready = false;
    TBrushState Brush;
    uint32_t Font = 0;
    uint32_t Mapping = 0;
};

class TPlayedStates {
public:
    explicit TPlayedStates(const TMetafile::TImpl& m) : M(m) {}

    const TPlayedState& Of(uint32_t index)
    {
        if (index >= Played.size())
            Played.resize(std::size_t(index) + 1);
        TPlayedState& p = Played[index];
        if (!p.Ready) {
            const TRecordState& s = M.States[index];
            p.Brush = M.BrushOf(s);
            p.Font = IdOf(FontsSeen, index, [&](uint32_t o) { return M.States[o].Font == s.Font; });
            p.Mapping = IdOf(MappingsSeen, index, [&](uint32_t o) {
                const TRecordState& t = M.States[o];
                return t.MapMode == s.MapMode && t.GraphicsMode == s.GraphicsMode && t.World == s.World;
            });
            p.Ready = true;
        }
        return p;
    }

private:
    // The id of the first state seen with the same value, or a new one. Past
    // a few distinct values every new state gets an id of its own: it is
    // then set as it comes.
    template <typename TSame> uint32_t IdOf(std::vector<uint32_t>& seen, uint32_t index, TSame same)
    {
        constexpr std::size_t kCompared = 16;
        for (std::size_t id = 0; id < seen.size() && id < kCompared; ++id)
            if (same(seen[id]))
                return uint32_t(id);
        seen.push_back(index);
        return uint32_t(seen.size() - 1);
    }

    const TMetafile::TImpl& M;
    std::vector<TPlayedState> Played;
    std::vector<uint32_t> FontsSeen;
    std::vector<uint32_t> MappingsSeen;
};

// Sets the target to a recorded state; `previous` is the one it was last set
// to from this picture (nullptr for none). Primitives recorded in pixels are pixels of
// the reference device: on a target of another resolution they are drawn in
// 0.01 mm through an equivalent world transform, so that they keep their
// place and size on the page.
void ApplyState(TCanvas& target, const TMetafile::TImpl& m, const TRecordState& s, const TPlayedState& played,
                const TPlayedState* previous)
{
    target.SetPen(s.Pen);
    target.SetBrush(played.Brush);
    if (!previous || previous->Font != played.Font)
        target.SetFont(s.Font);
    target.SetPolyFillMode(s.FillMode);
    if (previous && previous->Mapping == played.Mapping)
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

void TMetafile::Play(TCanvas& target, bool reportProgress) const
{
    const TCanvasState saved = target.Save();
    const TImpl& m = *Impl;
    std::vector<TPoint> pts;
    int64_t current = -1;
    TPlayedStates played(m);
    // By index and by value: the target may be recording into this very
    // picture, which appends to the tables while they are read.
    const std::size_t count = m.Records.size();
    for (std::size_t i = 0; i < count; ++i) {
        CheckCancel();
        if (reportProgress && i % 65536 == 0)
            ReportProgress(int64_t(i), int64_t(count));
        const TRecord r = m.Records[i];
        if (int64_t(r.State) != current) {
            // Both looked up before either is used: the table may grow.
            played.Of(r.State);
            const TPlayedState* previous = current < 0 ? nullptr : &played.Of(uint32_t(current));
            ApplyState(target, m, m.States[r.State], played.Of(r.State), previous);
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
