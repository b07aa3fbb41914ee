// The symbol panel and the library commands: applying the panel, the record
// code, new symbols, deletion marks, the duplicate-code check and the
// re-sorted copy.
#include "editor/TMain.h"

#include "editor/SymbolPanel.h"
#include "editor/TopPanel.h"

#include "editor/DrawGrid.h"
#include "editor/FieldHook.h"
#include "editor/GuardedConnect.h"
#include "library/LibraryFile.h"
#include "editor/LongTask.h"
#include "render/geometry/Numbers.h"
#include "library/SymbolCommands.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

#include <functional>

void TMain::ConnectSymbolPanel()
{
    ConnectGuarded(this, Panel3->Button3, &QPushButton::clicked, &TMain::Button3Click);
    ConnectGuarded(this, Panel3->SpeedButton3, &QToolButton::clicked, &TMain::SpeedButton3Click);
    ConnectGuarded(this, Panel1->sbSymbolNew, &QToolButton::clicked, &TMain::sbSymbolNewClick);
    ConnectGuarded(this, Panel1->sbSymbolDel, &QToolButton::clicked, &TMain::sbSymbolDelClick);
    ConnectGuarded(this, N1, &QAction::triggered, &TMain::N1Click);
    ConnectGuarded(this, N2, &QAction::triggered, &TMain::N2Click);

    for (QLineEdit* field : {Panel3->Edit3, Panel3->Edit4, Panel3->Edit1, Panel3->Edit2, Panel3->Edit5, Panel3->Edit6})
        field->installEventFilter(new TFieldHook(field, [this](int key) { Guard([&] { Edit3KeyUp(key); }); }));
}

bool TMain::SettleSymbolPanelEdits()
{
    if (!Panel3->Edited || !Document.ShownSymbol())
        return true;
    switch (Prompts.AskYesNoOrDismiss(QStringLiteral("Применить изменения ?"))) {
    case TYesNoAnswer::Dismissed: return false;
    case TYesNoAnswer::No: Panel3->Edited = false; return true;
    case TYesNoAnswer::Yes: break;
    }
    Button3Click();  // a field that is not a number stops here, with its error
    return true;
}

// Each field is stored as soon as it is read: a field that is not a number
// stops the apply there, with the ones before it kept and no redraw.
void TMain::Button3Click()
{
    TEditScope edit(Document, QStringLiteral("изменение обозначения"));
    TGisSymbol* shown = Document.ShownSymbol();
    if (!shown)
        return;
    TGisSymbol& symbol = *shown;
    // Even an apply that stops half-way has changed the symbol.
    InvalidateThumbnail(Document.CurrentSymbol);

    Panel3->ReadInto(symbol);
    RefreshAfterEdit({.View = true});
}

void TMain::Edit3KeyUp(int key)
{
    if (IsEnterKey(key)) {
        Button3Click();
        FieldApplied();
    }
}

void TMain::SpeedButton3Click()
{
    TEditScope edit(Document, QStringLiteral("присвоение кода записи"));
    if (!Panel3->Edit1->text().isEmpty() && StrToIntStrict(Panel3->Edit1->text()) != 0) {
        Prompts.ShowMessage(QStringLiteral("Перед присвоением номера очистите значение - код записи !"));
        return;
    }
    Panel3->Edit1->setText(QString::number(NextSymbolCode(Document.SymbolLibrary)));
    Button3Click();
}

// The new symbol is not shown: the user opens it from its cell.
void TMain::sbSymbolNewClick()
{
    TEditScope edit(Document, QStringLiteral("добавление обозначения"));
    const std::optional<TSymbolKindChoice> kind = Prompts.ChooseSymbolKind();
    if (!kind)
        return;
    AddSymbol(Document.SymbolLibrary, static_cast<uint8_t>(static_cast<int>(*kind) - 1));
    RefreshAfterEdit({.Rows = true, .List = true});
}

void TMain::sbSymbolDelClick()
{
    TEditScope edit(Document, QStringLiteral("пометку к удалению"));
    // A mark with no symbol behind it (an empty library) would fall on the
    // next symbol added and leave it out of the saved file.
    if (!Document.ShownSymbol())
        return;
    Document.DeletedSymbols.Toggle(Document.CurrentSymbol);
    RefreshAfterEdit({.List = true});
}

// One message per pair of symbols sharing a code; each can end the check,
// since a code held by many symbols gives very many pairs.
void TMain::N1Click()
{
    const QString stop = QStringLiteral("Прекратить проверку");
    // The pairs are found on a worker, a batch at a time (nobody reads a
    // million boxes, and a batch never holds more than that in memory); the
    // boxes are shown here. A batch that comes back full is followed by the
    // next, found past the pairs already shown.
    constexpr int64_t kBatch = 1 << 20;
    int64_t shown = 0;
    for (;;) {
        std::vector<int32_t> firsts;
        if (!RunLongTask(this, QString::fromUtf8("Проверка нумерации…"), [&] {
                int64_t seen = 0;
                ForEachDuplicateCode(Document.SymbolLibrary, [&](int32_t first, int32_t) {
                    if (seen++ >= shown)
                        firsts.push_back(first);
                    return int64_t(firsts.size()) < kBatch;
                });
            }))
            return;
        for (const int32_t first : firsts) {
            const QString code = QString::number(Document.SymbolLibrary.Items[std::size_t(first)].Code);
            if (!Prompts.ShowMessageOrStop(QStringLiteral("Совпал номер ") + code + QStringLiteral(" и ") + code, stop))
                return;
        }
        shown += int64_t(firsts.size());
        if (int64_t(firsts.size()) < kBatch)
            break;
    }
    if (shown == 0)
        Prompts.ShowMessage(QStringLiteral("Совпадения кода примитива не найдено"));
}

void TMain::N2Click()
{
    // The copy is proposed beside the library it is made of.
    SaveDialog1.FileName = ProposedLibraryName();
    const std::optional<QString> chosen = Prompts.ChooseSaveFile(SaveDialog1);
    if (!chosen)
        return;
    SaveDialog1.FileName = *chosen;
    const QString target = QFileInfo(*chosen).absoluteFilePath();
    // Over the library's own file this is a save like "Сохранить": the same
    // questions first, and the file's new stamp after.
    if (!MayOverwrite(target))
        return;
    // A stop leaves whatever stood at the chosen name.
    TFileResult written;
    if (!RunLongTask(this, QString::fromUtf8("Пересортировка…"),
                     [&] { written = ResortLibrary(QFile::encodeName(target).toStdString(), Document.SymbolLibrary); }))
        return;
    if (!written.Ok) {
        Prompts.ShowError(QString::fromStdString(written.Message));
        return;
    }
    if (Document.IsLibraryFile(target))
        Document.LibraryStamp = written.Stamp;
}
