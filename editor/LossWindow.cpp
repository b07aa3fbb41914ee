/*
 * Shows a loss report as a two-level tree, symbols above their losses, and saves it as JSON on
 * request. The constructor builds the whole window once from the report; saving works from the
 * window's own copy, so the caller's report may go away. The prompts object is held by reference
 * and must outlive the window.
 */
#include "editor/LossWindow.h"

#include "platform/OutputFile.h"
#include "editor/UserPrompts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

TLossWindow::TLossWindow(const TLossReport& report, TUserPrompts& prompts, QWidget* parent)
    : QDialog(parent), Report(report), Prompts(prompts)
{
    setObjectName("LossWindow");
    setWindowTitle(QStringLiteral("Потери: ") + QFileInfo(report.Source).fileName());
    auto* layout = new QVBoxLayout(this);
    auto* summary = new QLabel(LossSummary(report), this);
    summary->setObjectName("LossSummary");
    layout->addWidget(summary);
    LossList = new QTreeWidget(this);
    LossList->setObjectName("LossList");
    LossList->setHeaderLabels(
        {QStringLiteral("Код"), QStringLiteral("Имя"), QStringLiteral("Вид"), QStringLiteral("Что потеряно")});
    for (const TSymbolLosses& s : report.Symbols) {
        // Symbols without losses get no row, so the tree can be empty while the summary still
        // stands above it.
        if (s.Exact())
            continue;
        // The last column stays blank for an imported symbol; its losses are told by the child
        // rows.
        auto* item = new QTreeWidgetItem(
            LossList, {s.Code, s.Name, s.Type, s.Imported ? QString() : QStringLiteral("не перенесён")});
        for (const TLoss& l : s.Losses)
            new QTreeWidgetItem(item, {QString(), QString(), l.Tag, l.Detail});
    }
    // In this mode the columns follow their contents and cannot be dragged by the user.
    LossList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(LossList);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("Сохранить отчёт…"), QDialogButtonBox::ActionRole);
    save->setObjectName("BtnSaveLosses");
    QPushButton* close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // No exception crosses the event loop: a failure is said in the error box.
    connect(save, &QPushButton::clicked, this, [this] {
        try {
            BtnSaveLossesClick();
        } catch (const std::exception& e) {
            Prompts.ShowError(QString::fromLocal8Bit(e.what()));
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(720, 480);
}

void TLossWindow::BtnSaveLossesClick()
{
    TFileDialogOptions options;
    const QFileInfo source(Report.Source);
    // completeBaseName drops only the last suffix, so "a.b.txt" suggests "a.b-losses.json" in the
    // source's own folder.
    options.FileName = source.dir().filePath(source.completeBaseName() + "-losses.json");
    options.Filter = QStringLiteral("Отчёт о потерях (*.json)");
    options.DefaultSuffix = "json";
    // No value means no file was chosen, and nothing is written or reported.
    const std::optional<QString> chosen = Prompts.ChooseSaveFile(options);
    if (!chosen)
        return;
    // A failed write comes back in the result and is shown here; the button's catch handles only
    // what is thrown.
    const TOutputResult written = WriteOutputBytes(*chosen, LossReportJson(Report));
    if (!written.Ok)
        Prompts.ShowError(OutputFailureText(*chosen, written));
}
