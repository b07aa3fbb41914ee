// The report description reader: refused with a reason, or a sheet whose
// page layout is valid.
#include "report/ReportDescription.h"
#include "fuzz/ScratchFile.h"

#include <QRectF>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    QString problem;
    const std::optional<TReportDescription> sheet = ParseReportDescription(text, &problem);
    if (!sheet) {
        Check(!problem.isEmpty(), "a refused description says why");
        return 0;
    }
    (void)sheet->Layout().paintRect(QPageLayout::Millimeter);
    return 0;
}
