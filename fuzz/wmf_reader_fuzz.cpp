// The WMF reader: any file is either refused or read into a picture that can
// be traced and written again.
#include "render/metafile/Metafile.h"
#include "fuzz/ScratchFile.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const QString in = QString::fromStdString(ScratchPath(".wmf"));
    static const QString out = QString::fromStdString(ScratchPath("-out.wmf"));
    if (!WriteScratch(in.toStdString(), data, size))
        return 0;
    QString error;
    const std::optional<TMetafile> picture = TMetafile::LoadFromWmf(in, &error);
    if (!picture) {
        Check(!error.isEmpty(), "a refused picture says why");
        return 0;
    }
    (void)picture->TraceLines();
    // Pictures beyond what a WMF can hold may be refused on writing; any
    // written picture must read back.
    if (picture->SaveScratchWmf(out))
        Check(TMetafile::LoadFromWmf(out).has_value(), "a written picture reads back");
    return 0;
}
