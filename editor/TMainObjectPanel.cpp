// The object panel: its refresh and the apply command. The texts and the
// arithmetic are in ObjectPanel.h; here the widgets are read and written.
#include "editor/TMain.h"

#include "editor/ObjectPropertiesPanel.h"
#include "editor/TopPanel.h"

#include "editor/FieldHook.h"
#include "editor/GuardedConnect.h"
#include "render/geometry/Numbers.h"
#include "editor/editing/ObjectPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Converts the field first: a field that is not a number raises the
// conversion error and no dialog opens.
bool ChooseFieldColor(TUserPrompts& prompts, QLineEdit* field)
{
    const TColor initial = StrToIntStrict(field->text());
    const std::optional<TColor> chosen = prompts.ChooseColor(initial);
    // Cancelling leaves the field's text alone, and the false result makes the callers skip the
    // apply.
    if (!chosen)
        return false;
    // The colour goes back as decimal text, the form read above, so Button4Click picks it up from
    // the field like a typed number: 255 becomes "255".
    field->setText(QString::number(*chosen));
    return true;
}

}  // namespace

void TMain::ConnectObjectPanel()
{

    ConnectGuarded(this, panelObject->Button4, &QPushButton::clicked, &TMain::Button4Click);
    // Qt emits activated only when the user picks an entry. Setting the index from code does not
    // start an apply.
    ConnectGuarded(this, panelObject->cbBrushStyle, &QComboBox::activated, &TMain::cbBrushStyleClick);

    // Hooks call back from an event filter and not through ConnectGuarded, so each callback is
    // wrapped in Guard here. A null dblClick becomes an empty function, meaning that the field has
    // no double-click command.
    const auto hook = [this](QLineEdit* field, void (TMain::*keyUp)(int), void (TMain::*dblClick)()) {
        field->installEventFilter(new TFieldHook(
            field, [this, keyUp](int key) { Guard([&] { (this->*keyUp)(key); }); },
            dblClick ? std::function<void()>([this, dblClick] { Guard([&] { (this->*dblClick)(); }); })
                     : std::function<void()>()));
    };
    hook(panelObject->edPenColor, &TMain::edPenColorKeyUp, &TMain::edPenColorDblClick);
    hook(panelObject->edPenWidth, &TMain::edPenColorKeyUp, nullptr);
    hook(panelObject->edBrushColor, &TMain::edPenColorKeyUp, &TMain::edBrushColorDblClick);
    for (QLineEdit* field :
         {panelObject->edMinX, panelObject->edMinY, panelObject->edMaxX, panelObject->edMaxY, panelObject->edLength,
          panelObject->edWidth, panelObject->edHeight, panelObject->edLeft, panelObject->edTop})
        hook(field, &TMain::edLeftKeyUp, nullptr);

    ConnectObjectCommands();
    ShowObjectProperties();  // nothing is selected yet: the object commands start disabled
}

void TMain::ShowObjectProperties()
{
    // The panel, front and back need exactly one selected item, while delete takes any non-empty
    // selection. With three strokes selected the panel is hidden and only delete is enabled.
    const bool one = Document.Selection.Items.size() == 1;
    panelObject->setVisible(one);
    Panel1->sbObjectFront->setEnabled(one);
    Panel1->sbObjectBack->setEnabled(one);
    Panel1->sbObjectDel->setEnabled(!Document.Selection.Empty());
    const TGisStroke* stroke = one ? Document.SelectedStroke() : nullptr;
    if (!stroke) {
        panelObject->Forget();
        return;
    }

    // A stroke was found only if the selection holds exactly one item, so index 0 exists. The
    // panel gets the stroke's address together with its values.
    const TGisSelectItem& item = Document.Selection.Items[0];
    panelObject->Fill(ObjectPanelValues(*stroke), PointGridTexts(*stroke), {item.SymbolIndex, item.StrokeIndex});
}

void TMain::Button4Click()
{
    // The single apply path: the button, the brush style list, Enter in a field and the colour
    // dialogs all end here, and each applies the whole panel, not just the field that was touched.
    TEditScope edit(Document, QStringLiteral("изменение объекта"));
    if (panelObject->isHidden())
        return;
    TGisStroke* stroke = Document.SelectedStroke();
    if (!stroke)
        return;
    const TObjectPanelTexts texts = panelObject->Texts();
    // Not const, because ApplyObjectPanel may rewrite cells in it; the handler below puts them
    // back into the table.
    TPointGridTexts grid = panelObject->Points();
    try {
        ApplyObjectPanel(*stroke, texts, grid);
    } catch (...) {
        // Cells rewritten before the error stay rewritten.
        panelObject->SetPoints(grid);
        // Rethrowing skips the refresh, which would refill the panel, and leaves the error to the
        // guard around the calling handler.
        throw;
    }
    RefreshAfterEdit({.Box = true, .View = true, .ObjectPanel = true});
}

void TMain::cbBrushStyleClick()
{
    // Choosing a style also applies whatever has been typed into the other fields and not yet
    // confirmed.
    Button4Click();
}

void TMain::edPenColorKeyUp(int key)
{
    if (IsEnterKey(key)) {
        // If the apply throws, FieldApplied is not reached, so it runs only after Button4Click has
        // returned normally.
        Button4Click();
        FieldApplied();
    }
}

void TMain::edLeftKeyUp(int key)
{
    if (IsEnterKey(key)) {
        Button4Click();
        FieldApplied();
    }
}

void TMain::edPenColorDblClick()
{
    // The dialog only changes the field's text; the stroke gets the colour through the ordinary
    // apply, and only after a choice was made.
    if (ChooseFieldColor(Prompts, panelObject->edPenColor))
        Button4Click();
}

void TMain::edBrushColorDblClick()
{
    if (ChooseFieldColor(Prompts, panelObject->edBrushColor))
        Button4Click();
}
