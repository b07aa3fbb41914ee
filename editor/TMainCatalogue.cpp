// "Каталог в PDF…": the library held in the window, without the symbols
// marked for deletion, printed as its catalogue into a PDF file.
#include "editor/TMain.h"

#include "report/Catalogue.h"
#include "editor/GuardedConnect.h"
#include "editor/LongTask.h"
#include "platform/OutputFile.h"
#include "platform/TaskControl.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPdfWriter>

void TMain::ConnectCatalogue()
{
    ConnectGuarded(this, NCatalogue, &QAction::triggered, &TMain::NCatalogueClick);
}

void TMain::NCatalogueClick()
{
    // The first time, the library's own name with the PDF's extension.
    if (CatalogueDialog.FileName.isEmpty() && !ProposedLibraryName().isEmpty()) {
        const QFileInfo library(ProposedLibraryName());
        CatalogueDialog.FileName = library.dir().filePath(library.completeBaseName() + ".pdf");
    }
    CatalogueDialog.Filter = QStringLiteral("PDF (*.pdf)");
    CatalogueDialog.DefaultSuffix = "pdf";
    const std::optional<QString> chosen = Prompts.ChooseSaveFile(CatalogueDialog);
    if (!chosen)
        return;
    CatalogueDialog.FileName = *chosen;
    const QString path = *chosen;
    // Over the library's own file it would be a save: the same questions.
    if (Document.IsLibraryFile(path) && !MayOverwrite(QFileInfo(path).absoluteFilePath()))
        return;

    TCatalogueOptions options;
    options.Columns = 2;
    options.Heading =
        Document.LibraryFile.isEmpty() ? QStringLiteral("Без имени") : QFileInfo(Document.LibraryFile).fileName();
    options.PageDone = [](int done, int pages) { ReportProgress(done, pages); };

    // A stop throws out of the drawing: WriteOutput then drops the temporary
    // and leaves an earlier file of that name as it was.
    TOutputResult written;
    if (!RunLongTask(this, QString::fromUtf8("Каталог…"), [&] {
            written = WriteOutput(path, [&](QIODevice& file) {
                QPdfWriter pdf(&file);
                pdf.setResolution(600);
                pdf.setCreator("glyphsmith");
                pdf.setTitle("Каталог условных знаков: " + options.Heading);
                return PrintCatalogue(Document.SymbolLibrary, Document.DeletedSymbols.Indices, options, pdf) >= 0;
            });
        }))
        return;
    if (!written.Ok)
        Prompts.ShowError(QStringLiteral("Не удалось записать каталог: ") +
                          OutputFailureText(QDir::toNativeSeparators(path), written));
}
