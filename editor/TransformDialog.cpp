/*
 * Shows a modal form of five text fields and hands back what was typed, unparsed. The constructor
 * builds the rows and sets the defaults, and Ask sets them again at each showing, so one dialog
 * object can be used repeatedly.
 */
#include "editor/TransformDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

TTransformDialog::TTransformDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("TransformDialog");
    setWindowTitle(QString::fromUtf8("Преобразование"));
    setModal(true);
    auto* form = new QFormLayout(this);
    // Rows appear in the order of the calls below.
    const auto field = [&](const char* name, const char* label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        form->addRow(QString::fromUtf8(label), edit);
        return edit;
    };
    edDx = field("edDx", "dX, мм");
    edDy = field("edDy", "dY, мм");
    edScaleX = field("edScaleX", "Масштаб X, %");
    edScaleY = field("edScaleY", "Масштаб Y, %");
    edAngle = field("edAngle", "Угол, градусы");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Buttons");
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ResetFields();
}

void TTransformDialog::ResetFields()
{
    edDx->setText("0");
    edDy->setText("0");
    edScaleX->setText("100");
    edScaleY->setText("100");
    edAngle->setText("0");
}

TTransformFieldTexts TTransformDialog::Texts() const
{
    // The initialisers are matched by position, so their order must follow the members of
    // TTransformFieldTexts.
    return TTransformFieldTexts{edDx->text(), edDy->text(), edScaleX->text(), edScaleY->text(), edAngle->text()};
}

std::optional<TTransformFieldTexts> TTransformDialog::Ask()
{
    // The fields keep their text after the dialog closes; without the reset, even a cancelled
    // entry would come back.
    ResetFields();
    edDx->setFocus();
    // Selected, so that the first key typed replaces the 0.
    edDx->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Texts();
}
