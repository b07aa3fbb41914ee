// The symbol panel and the library commands in the window: applying the
// panel (button and Enter), the record code, new symbols, deletion marks,
// the duplicate-code check and the re-sorted copy.
#include "tests/editor/SymbolWindowFixture.h"

#include "library/SymbolLists.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <string>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The 100 stored bytes of a name.
std::string NameBytes(const TGisSymbol& s)
{
    return std::string(s.Name, sizeof s.Name);
}

std::string Padded(std::string bytes)
{
    bytes.resize(100, '\0');
    return bytes;
}

TGisSymbols WithCodes(const std::vector<int32_t>& codes)
{
    TGisSymbols lib = MakeLibrary(int(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i)
        lib.Items[i].Code = codes[i];
    return lib;
}

class SymbolPanel : public SymbolWindow {
protected:
    // Types a full set of new values into the panel.
    void TypeNewValues()
    {
        Main->Panel3->Memo1->setPlainText(U("Лес\nсмешанный"));
        Main->Panel3->ComboBox1->setCurrentIndex(2);
        Main->Panel3->Edit3->setText("300");
        Main->Panel3->Edit4->setText(" 150 ");
        Main->Panel3->Edit1->setText("-7");
        Main->Panel3->Edit2->setText("12");
        Main->Panel3->cbGroup->setCurrentIndex(15);
        Main->Panel3->Edit5->setText("10000");
        Main->Panel3->Edit6->setText("50000");
    }
};

TEST_F(SymbolPanel, ApplyStoresEveryFieldAndRedraws)
{
    Open(MakeLibrary(3));
    Choose(1);
    TypeNewValues();
    Main->Panel3->Button3->click();

    EXPECT_TRUE(Prompts.Errors.isEmpty());
    const TGisSymbol& s = Symbol(1);
    EXPECT_EQ(NameBytes(s), Padded("\xCB\xE5\xF1\r\n\xF1\xEC\xE5\xF8\xE0\xED\xED\xFB\xE9"));
    EXPECT_EQ(s.Kind, 2);
    EXPECT_EQ(s.Length, 300);
    EXPECT_EQ(s.Height, 150);
    EXPECT_EQ(s.Code, -7);
    EXPECT_EQ(s.Number, 12);
    EXPECT_EQ(s.Group, 15);
    EXPECT_EQ(s.ScaleFrom, 10000);
    EXPECT_EQ(s.ScaleTo, 50000);
    // The redraw refilled the panel from the symbol.
    EXPECT_EQ(Main->Panel3->Edit4->text(), "150");
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), U("Лес\nсмешанный"));
    EXPECT_EQ(Symbol(0).Code, 101);
    EXPECT_EQ(Symbol(2).Code, 103);

    // No choice in the lists: kind 255, group -1, shown again as no choice.
    Main->Panel3->ComboBox1->setCurrentIndex(-1);
    Main->Panel3->cbGroup->setCurrentIndex(-1);
    Main->Panel3->Button3->click();
    EXPECT_EQ(Symbol(1).Kind, 255);
    EXPECT_EQ(Symbol(1).Group, -1);
    EXPECT_EQ(Main->Panel3->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(Main->Panel3->cbGroup->currentIndex(), -1);
}

TEST_F(SymbolPanel, AFieldThatIsNotANumberStopsTheApplyThere)
{
    Open(MakeLibrary(3));
    Choose(1);
    const TGisSymbol original = Symbol(1);
    // The number fields in the order they are applied; the group lies
    // between Number and ScaleFrom.
    QLineEdit* const fields[] = {Main->Panel3->Edit3, Main->Panel3->Edit4, Main->Panel3->Edit1,
                                 Main->Panel3->Edit2, Main->Panel3->Edit5, Main->Panel3->Edit6};
    int32_t TGisSymbolRecord::*const members[] = {&TGisSymbolRecord::Length,    &TGisSymbolRecord::Height,
                                                  &TGisSymbolRecord::Code,      &TGisSymbolRecord::Number,
                                                  &TGisSymbolRecord::ScaleFrom, &TGisSymbolRecord::ScaleTo};
    const char* const badTexts[] = {"", "1.5", "x", "12a", "99999999999", " "};
    for (int bad = 0; bad < 6; ++bad) {
        SCOPED_TRACE(bad);
        Symbol(1) = original;
        Prompts.Errors.clear();
        // A name with a character Windows-1251 lacks: a redraw would show "?".
        Main->Panel3->Memo1->setPlainText(U("новое ✓"));
        Main->Panel3->ComboBox1->setCurrentIndex(0);
        Main->Panel3->cbGroup->setCurrentIndex(9);
        for (int f = 0; f < 6; ++f)
            fields[f]->setText(QString::number(1001 + f));
        fields[bad]->setText(badTexts[bad]);

        Main->Panel3->Button3->click();

        ASSERT_EQ(Prompts.Errors.size(), 1);
        const TGisSymbol& s = Symbol(1);
        EXPECT_EQ(NameBytes(s), Padded("\xED\xEE\xE2\xEE\xE5 ?"));
        EXPECT_EQ(s.Kind, 0);
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(s.*members[f], f < bad ? 1001 + f : original.*members[f]) << "field " << f;
        EXPECT_EQ(s.Group, bad >= 4 ? 9 : original.Group);
        // Not redrawn: the panel still holds what was typed.
        EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), U("новое ✓"));
        EXPECT_EQ(fields[bad]->text(), badTexts[bad]);
    }
}

// What the user typed and has not applied is not thrown away by choosing
// another symbol: "Да" applies it to the symbol it was typed for (one undo
// step), "Нет" drops it, Escape stays on that symbol with the typing.
TEST_F(SymbolPanel, TypedValuesAreAskedAboutBeforeAnotherSymbolFillsThePanel)
{
    const QString question = U("Применить изменения ?");
    Open(MakeLibrary(3));
    const auto clickCell = [&](int32_t index) {
        const QRect r = Main->DrawGrid1->visualRect(Main->DrawGrid1->model()->index(index / 2, index % 2));
        QTest::mouseClick(Main->DrawGrid1->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    };
    const auto retype = [](QWidget* field, const QString& text) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
    };

    // Nothing typed: no question.
    clickCell(1);
    clickCell(0);
    EXPECT_TRUE(Prompts.Questions.isEmpty());

    // Yes: stored into symbol 0, then symbol 1 shown.
    retype(Main->Panel3->Memo1, U("Болото"));
    retype(Main->Panel3->Edit3, "345");
    Prompts.YesNoAnswers = {true};
    clickCell(1);
    EXPECT_EQ(Prompts.Questions, QStringList{question});
    EXPECT_EQ(SymbolNameText(Symbol(0)), U("Болото"));
    EXPECT_EQ(Symbol(0).Length, 345);
    EXPECT_EQ(Main->Document.CurrentSymbol, 1);
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), "sym1");
    EXPECT_EQ(Main->Document.History.UndoLabel(), U("изменение обозначения"));
    Main->EditUndo();
    EXPECT_EQ(SymbolNameText(Symbol(0)), "sym0");
    EXPECT_EQ(Symbol(0).Length, 200);
    EXPECT_FALSE(Main->Document.History.CanUndo());
    clickCell(1);

    // No: dropped.
    retype(Main->Panel3->Edit4, "77");
    Prompts.YesNoAnswers = {false};
    clickCell(2);
    EXPECT_EQ(Prompts.Questions.size(), 2);
    EXPECT_EQ(Symbol(1).Height, 200);
    EXPECT_EQ(Main->Document.CurrentSymbol, 2);
    EXPECT_EQ(Main->Panel3->Edit4->text(), "200");

    // Escape: symbol 2 stays, with the typing and its list cell.
    retype(Main->Panel3->Edit1, "909");
    Prompts.YesNoAnswers = {kDismiss};
    clickCell(0);
    EXPECT_EQ(Prompts.Questions.size(), 3);
    EXPECT_EQ(Main->Document.CurrentSymbol, 2);
    EXPECT_EQ(Main->CurrentCellSymbol(), 2);
    EXPECT_EQ(Main->Panel3->Edit1->text(), "909");
    EXPECT_EQ(Symbol(2).Code, 103);
    // A field that is not a number: the error, and the symbol stays too.
    retype(Main->Panel3->Edit2, "x");
    Prompts.YesNoAnswers = {true};
    clickCell(0);
    EXPECT_EQ(Prompts.Errors.size(), 1);
    EXPECT_EQ(Main->Document.CurrentSymbol, 2);
    EXPECT_EQ(Main->CurrentCellSymbol(), 2);
    retype(Main->Panel3->Edit2, "5");
    Main->Panel3->Button3->click();
    EXPECT_EQ(Symbol(2).Code, 909);
    clickCell(0);
    EXPECT_EQ(Prompts.Questions.size(), 4) << "applied: nothing left to ask about";

    // Saving on close asks too, so that the file holds what was typed.
    retype(Main->Panel3->Memo1, U("Луг"));
    Prompts.YesNoAnswers = {true, true};
    Main->close();
    EXPECT_EQ(Prompts.Questions.mid(4), (QStringList{U("Сохранить изменения ?"), question}));
    EXPECT_FALSE(Main->isVisible());
    TGisSymbols saved;
    ASSERT_TRUE(ReadLibrary(QFile::encodeName(LibraryPath).toStdString(), saved, false).Ok);
    EXPECT_EQ(SymbolNameText(saved.Items[0]), U("Луг"));
}

TEST_F(SymbolPanel, TheNameIsItsFirstHundredCharactersInWindows1251)
{
    Open(MakeLibrary(2));
    Choose(1);
    struct TCase {
        QString Memo;
        std::string Stored;
    };
    const QString digits = QString("0123456789").repeated(12);
    const TCase cases[] = {
        {digits, digits.left(100).toStdString()},
        {U("Лес\nпарк"), "\xCB\xE5\xF1\r\n\xEF\xE0\xF0\xEA"},
        // Characters, not UTF-8 bytes: 120 Cyrillic letters keep 100.
        {U("ж").repeated(120), std::string(100, '\xE6')},
        // Line breaks count two characters each; the last one is cut in half.
        {QString(99, 'a') + "\nb", std::string(99, 'a') + "\r"},
        {U("€ ✓"), "\x88 ?"},
        // A character outside the 16-bit plane is one character, one "?".
        {U("a😀b"), "a?b"},
        // A letter typed with a separate accent is stored as one letter.
        {U("и\u0306"), "\xE9"},
        {"", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Memo.toStdString());
        std::memset(Symbol(1).Name, 'Z', sizeof Symbol(1).Name);
        Main->Panel3->Memo1->setPlainText(c.Memo);
        Main->Panel3->Button3->click();
        EXPECT_TRUE(Prompts.Errors.isEmpty());
        EXPECT_EQ(NameBytes(Symbol(1)), Padded(c.Stored));
    }
}

TEST_F(SymbolPanel, EnterInANumberFieldAppliesTheWholePanel)
{
    Open(MakeLibrary(2));
    Choose(1);
    QLineEdit* const fields[] = {Main->Panel3->Edit3, Main->Panel3->Edit4, Main->Panel3->Edit1,
                                 Main->Panel3->Edit2, Main->Panel3->Edit5, Main->Panel3->Edit6};
    for (QLineEdit* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            Symbol(1).Length = 200;
            Symbol(1).ScaleTo = 0;
            Main->Panel3->Edit3->setText("333");
            Main->Panel3->Edit6->setText("25000");
            QTest::keyClick(field, key);
            EXPECT_EQ(Symbol(1).Length, 333);
            EXPECT_EQ(Symbol(1).ScaleTo, 25000);
        }
    }

    // Other keys, and an Enter released without being pressed there (the one
    // that closed a message box), apply nothing.
    Symbol(1).Length = 200;
    Main->Panel3->Edit3->setText("444");
    QTest::keyClick(Main->Panel3->Edit5, Qt::Key_A);
    QTest::keyRelease(Main->Panel3->Edit5, Qt::Key_Return);
    EXPECT_EQ(Symbol(1).Length, 200);
    EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(SymbolPanel, EnterInTheMemoOnlyBreaksTheLine)
{
    Open(MakeLibrary(2));
    Choose(1);
    Main->Panel3->Edit3->setText("555");
    Main->Panel3->Memo1->setPlainText("ab");
    Main->Panel3->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(Main->Panel3->Memo1, Qt::Key_Return);
    QTest::keyClicks(Main->Panel3->Memo1, "c");
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), "ab\nc");
    EXPECT_EQ(Symbol(1).Length, 200);
    EXPECT_EQ(NameBytes(Symbol(1)), Padded("sym1"));

    // Tab moves on to the next field and leaves no tab in the name.
    Main->Panel3->Memo1->setFocus();
    QTest::keyClick(Main->Panel3->Memo1, Qt::Key_Tab);
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), "ab\nc");
}

TEST_F(SymbolPanel, RecordCodeIsGivenOnlyToAnEmptyOrZeroCode)
{
    const QString refusal = U("Перед присвоением номера очистите значение - код записи !");
    struct TCase {
        const char* Typed;
        int32_t Code;  // stored afterwards
        int32_t Length;  // the whole panel is applied with the code
        bool Refused;
        bool Error;
    };
    const TCase cases[] = {
        {"", 10, 444, false, false}, {"0", 10, 444, false, false}, {" -0 ", 10, 444, false, false},
        {"12", 9, 200, true, false}, {"-3", 9, 200, true, false},  {"x", 9, 200, false, true},
    };
    Open(WithCodes({5, 9, 7}));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        Choose(0);
        Choose(1);
        Prompts.Messages.clear();
        Prompts.Errors.clear();
        Main->Panel3->Edit1->setText(c.Typed);
        Main->Panel3->Edit3->setText("444");
        Main->Panel3->SpeedButton3->click();
        EXPECT_EQ(Symbol(1).Code, c.Code);
        EXPECT_EQ(Symbol(1).Length, c.Length);
        EXPECT_EQ(Prompts.Messages, c.Refused ? QStringList{refusal} : QStringList{});
        EXPECT_EQ(Prompts.Errors.size(), c.Error ? 1 : 0);
        if (!c.Refused && !c.Error) {
            EXPECT_EQ(Main->Panel3->Edit1->text(), "10");
        }
        Symbol(1).Code = 9;
        Symbol(1).Length = 200;
    }
}

TEST_F(SymbolPanel, ANewSymbolTakesTheChosenKindAndTheNextCode)
{
    struct TCase {
        std::vector<int32_t> Codes;
        TSymbolKindChoice Kind;
        uint8_t StoredKind;
        int32_t Code;
        int Rows;
    };
    const TCase cases[] = {
        {{5, 9, 7}, TSymbolKindChoice::Background, 0, 10, 2},
        {{-3, -8}, TSymbolKindChoice::Designation, 1, 1, 2},
        {{}, TSymbolKindChoice::Line, 2, 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        Main.reset();
        Open(WithCodes(c.Codes));
        const QString shownCode = Main->Panel3->Edit1->text();
        Prompts.KindAnswers = {c.Kind};
        Main->Panel1->sbSymbolNew->click();

        ASSERT_EQ(Main->Document.SymbolLibrary.Count, int32_t(c.Codes.size() + 1));
        ASSERT_EQ(Main->Document.SymbolLibrary.Items.size(), c.Codes.size() + 1);
        const TGisSymbol& s = Main->Document.SymbolLibrary.Items.back();
        EXPECT_EQ(s.Kind, c.StoredKind);
        EXPECT_EQ(s.Code, c.Code);
        EXPECT_EQ(NameBytes(s), Padded(""));
        EXPECT_EQ(s.Length, 0);
        EXPECT_EQ(s.Height, 0);
        EXPECT_EQ(s.Number, 0);
        EXPECT_EQ(s.Group, 0);
        EXPECT_EQ(s.ScaleFrom, 0);
        EXPECT_EQ(s.ScaleTo, 0);
        EXPECT_EQ(s.StrokeCount, 0);
        EXPECT_TRUE(s.Strokes.empty());
        EXPECT_EQ(Main->DrawGrid1->RowCount(), c.Rows);
        // Neither shown nor made current.
        EXPECT_EQ(Main->Document.CurrentSymbol, 0);
        EXPECT_EQ(Main->Panel3->Edit1->text(), shownCode);
    }
}

TEST_F(SymbolPanel, CancellingTheKindDialogAddsNothing)
{
    Open(MakeLibrary(3));
    // "Отменить" and the close box both answer nothing.
    Prompts.KindAnswers = {std::nullopt};
    Main->Panel1->sbSymbolNew->click();
    EXPECT_EQ(Prompts.KindDialogsShown, 1);
    EXPECT_EQ(Main->Document.SymbolLibrary.Count, 3);
    EXPECT_EQ(Main->Document.SymbolLibrary.Items.size(), 3u);
    EXPECT_EQ(Main->DrawGrid1->RowCount(), 2);
}

TEST_F(SymbolPanel, MarksToggleAndKeepTheirOrder)
{
    Open(MakeLibrary(6));
    for (int32_t index : {4, 2, 4}) {
        Choose(index);
        Main->Panel1->sbSymbolDel->click();
    }
    EXPECT_EQ(Main->Document.DeletedSymbols.Indices, std::vector<int32_t>{2});
    Choose(2);
    Main->Panel1->sbSymbolDel->click();
    EXPECT_TRUE(Main->Document.DeletedSymbols.Indices.empty());
    // The marked symbol stays in the library.
    EXPECT_EQ(Main->Document.SymbolLibrary.Count, 6);
}

TEST_F(SymbolPanel, MarkingInAnEmptyLibraryMarksNothing)
{
    Open(std::nullopt);
    Main->Panel1->sbSymbolDel->click();
    EXPECT_TRUE(Main->Document.DeletedSymbols.Indices.empty());
    // So the first symbol added is not born marked.
    Prompts.KindAnswers = {TSymbolKindChoice::Designation};
    Main->Panel1->sbSymbolNew->click();
    EXPECT_EQ(Main->Document.SymbolLibrary.Count, 1);
    EXPECT_TRUE(Main->Document.DeletedSymbols.Indices.empty());
}

TEST_F(SymbolWindow, DuplicateCheckGivesOneMessagePerPairUntilTheUserStops)
{
    const QString none = U("Совпадения кода примитива не найдено");
    const QString three = U("Совпал номер 3 и 3");
    struct TCase {
        std::vector<int32_t> Codes;
        std::vector<int32_t> Marks;
        std::deque<bool> Stops;
        QStringList Messages;
    };
    const TCase cases[] = {
        {{3, 3, 3}, {}, {}, {three, three, three}},
        // The stop button ends the check; found duplicates are not denied.
        {{3, 3, 3}, {}, {true}, {three}},
        {{3, 3, 3}, {}, {false, true}, {three, three}},
        {{4, -5, 4}, {2}, {}, {U("Совпал номер 4 и 4")}},
        {{1, 2, 3}, {}, {}, {none}},
        {{}, {}, {}, {none}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Messages.join('|').toStdString());
        Main.reset();
        Open(WithCodes(c.Codes));
        Main->Document.DeletedSymbols.Indices = c.Marks;
        Prompts.Messages.clear();
        Prompts.StopAnswers = c.Stops;
        Main->N1->trigger();
        EXPECT_EQ(Prompts.Messages, c.Messages);
        EXPECT_TRUE(Prompts.StopAnswers.empty());
        for (const QString& caption : Prompts.StopCaptions)
            EXPECT_EQ(caption, U("Прекратить проверку"));
    }
}

TEST_F(SymbolWindow, ResortWritesTheSortedCopyToTheChosenFile)
{
    TGisSymbols lib = MakeLibrary(4);
    const int32_t numbers[] = {3, 1, -1, 2};
    for (int i = 0; i < 4; ++i)
        lib.Items[std::size_t(i)].Number = numbers[i];
    Open(lib);
    Main->Document.DeletedSymbols.Indices = {1};

    const QString sorted = Dir.filePath("sorted.glb");
    Prompts.SaveAnswers = {sorted};
    Main->N2->trigger();
    EXPECT_TRUE(Prompts.Messages.isEmpty());
    // The dialog proposes the library's own file.
    ASSERT_EQ(Prompts.SaveDialogsShown.size(), 1u);
    EXPECT_EQ(Prompts.SaveDialogsShown[0].FileName, LibraryPath);
    EXPECT_EQ(Prompts.SaveDialogsShown[0].Filter, "GIS Symbols (*.glb)");
    TGisSymbols written;
    ASSERT_TRUE(ReadLibrary(QFile::encodeName(sorted).toStdString(), written, false).Ok);
    std::vector<int32_t> codes;
    for (const TGisSymbol& s : written.Items)
        codes.push_back(s.Code);
    // By number; the negative number left out, the marked symbol kept.
    EXPECT_EQ(codes, (std::vector<int32_t>{102, 104, 101}));
    // The library in memory is as it was.
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[0].Code, 101);
    EXPECT_EQ(Main->Document.SymbolLibrary.Count, 4);
    EXPECT_EQ(Main->Document.DeletedSymbols.Indices, std::vector<int32_t>{1});

    // Cancelled: nothing written.
    QFile::remove(sorted);
    Prompts.SaveAnswers = {std::nullopt};
    Main->N2->trigger();
    EXPECT_FALSE(QFile::exists(sorted));

    // A file that cannot be written: the file command's message, with its
    // cause, in the error box.
    const QString unwritable = Dir.filePath("no-such-folder/sorted.glb");
    Prompts.SaveAnswers = {unwritable};
    Main->N2->trigger();
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_TRUE(Prompts.Errors[0].startsWith(U("Невозможно открыть файл ") + unwritable + " !\n"))
        << Prompts.Errors[0].toStdString();
}

}  // namespace
