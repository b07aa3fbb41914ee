// The real Qt question of TQtUserPrompts that Escape and the close box leave
// unanswered: driven through its QWindow, as the window system drives it.
#include "platform/QtTranslations.h"
#include "editor/QtUserPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Each case opens the real modal question and answers it from a zero-delay timer, since the asking
// call blocks until the box closes. The timer's lambda records the button captions and whether the
// box stayed open, and the checks run once the call has returned. The fixture's Russian
// translators give the buttons their captions.
class QuestionBox : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InstallQtTranslations(*qApp, {"ru-RU", "ru"}, "ru"), "ru"); }
    void TearDown() override
    {
        // findChildren returns its own list, so deleting the translators while looping does not
        // disturb the iteration.
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
};

TEST_F(QuestionBox, EscapeAndTheCloseBoxLeaveTheQuestionUnansweredAndTheButtonsAnswerIt)
{
    enum class TWay { Escape, CloseBox, Yes, No };
    struct TCase {
        TWay Way;
        TYesNoAnswer Expected;
    };
    for (const TCase& c : {TCase{TWay::Escape, TYesNoAnswer::Dismissed}, TCase{TWay::CloseBox, TYesNoAnswer::Dismissed},
                           TCase{TWay::Yes, TYesNoAnswer::Yes}, TCase{TWay::No, TYesNoAnswer::No}}) {
        SCOPED_TRACE(int(c.Way));
        QWidget window;
        window.show();
        TQtUserPrompts prompts;
        prompts.SetParent(&window);
        QStringList buttons;
        bool stillOpen = false;
        // Must be queued before the question is asked: it fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove('&');
            QWindow* handle = box->windowHandle();
            ASSERT_NE(handle, nullptr);
            const auto click = [&](QMessageBox::StandardButton which) {
                QAbstractButton* b = box->button(which);
                ASSERT_NE(b, nullptr);
                // The click is sent to the window, not the button, so the button's centre is
                // mapped to the box's coordinates.
                QTest::mouseClick(handle, Qt::LeftButton, {}, b->mapTo(box, b->rect().center()));
            };
            switch (c.Way) {
            case TWay::Escape: QTest::keyClick(handle, Qt::Key_Escape); break;
            case TWay::CloseBox: handle->close(); break;
            case TWay::Yes: click(QMessageBox::Yes); break;
            case TWay::No: click(QMessageBox::No); break;
            }
            // Noted before the fallback reject, which ends a box the input did not close;
            // otherwise the asking call would keep waiting.
            stillOpen = box->isVisible();
            if (stillOpen)
                box->reject();
        });
        EXPECT_EQ(prompts.AskYesNoOrDismiss(QString::fromUtf8("Сохранить изменения ?")), c.Expected);
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(buttons, (QStringList{QString::fromUtf8("Да"), QString::fromUtf8("Нет")}));
    }
}

}  // namespace
