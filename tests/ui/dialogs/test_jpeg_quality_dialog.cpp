// The JPEG quality dialog: the track bar shows its position in the label,
// OK or Enter accepts and the close box cancels.
#include "support/FakeDialogs.h"
#include "ui/dialogs/JpegQualityDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace pxw;

class JpegDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Pins the built-in state: quality 85 in a 1–100 range, with ticks every 10 below a horizontal
    // bar. The label text at creation is "Quality: 85%", with a percent sign that the later
    // updates in theLabelFollowsTheTrackBar do not show.
    void creationState()
    {
        JpegQualityDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("JPEG Compression Quality"));
        QCOMPARE(dialog.size(), QSize(288, 78));
        QCOMPARE(dialog.qualitySlider->value(), 85);
        QCOMPARE(dialog.qualitySlider->minimum(), 1);
        QCOMPARE(dialog.qualitySlider->maximum(), 100);
        QCOMPARE(dialog.qualitySlider->tickInterval(), 10);
        QCOMPARE(dialog.qualitySlider->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(dialog.qualitySlider->orientation(), Qt::Horizontal);
        QCOMPARE(dialog.qualitySlider->geometry(), QRect(8, 8, 273, 33));
        QCOMPARE(dialog.qualityLabel->text(), QStringLiteral("Quality: 85%"));
        QCOMPARE(dialog.qualityLabel->pos(), QPoint(16, 56));
        QCOMPARE(dialog.okButton->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.okButton->geometry(), QRect(200, 48, 75, 25));
        QVERIFY(dialog.okButton->isDefault());
    }

    // The dialog is centred over its parent on every show, including after the parent has moved.
    void centredOverItsParent()
    {
        QWidget window;
        window.setGeometry(100, 100, 500, 400);
        window.show();
        JpegQualityDialog dialog(&window);
        dialog.show();
        QCOMPARE(dialog.geometry().center(), window.geometry().center());
        dialog.hide();
        window.move(300, 200);
        dialog.show();
        QCOMPARE(dialog.geometry().center(), window.geometry().center());
    }

    // Home and End take the bar to 1 and 100. A setValue from code updates the label just as keys
    // do.
    void theLabelFollowsTheTrackBar()
    {
        test::FakeDialogs dialogs;
        JpegQualityDialog dialog;
        dialog.show();
        dialog.qualitySlider->setFocus();
        QTest::keyEvent(QTest::Click, dialog.qualitySlider, Qt::Key_Home);
        QCOMPARE(dialog.qualitySlider->value(), 1);
        QCOMPARE(dialog.qualityLabel->text(), QStringLiteral("Quality: 1"));
        dialog.qualitySlider->setValue(90);
        QCOMPARE(dialog.qualityLabel->text(), QStringLiteral("Quality: 90"));
        QTest::keyEvent(QTest::Click, dialog.qualitySlider, Qt::Key_End);
        QCOMPARE(dialog.qualityLabel->text(), QStringLiteral("Quality: 100"));
        QVERIFY(dialogs.errors.empty());
    }

    // The how column selects the way of closing: 0 is Return on the bar, 1 is a click on OK, and
    // anything else is close() as the close box does it.
    void closing_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << 0 << int(QDialog::Accepted);
        QTest::newRow("OK") << 1 << int(QDialog::Accepted);
        QTest::newRow("close box") << 2 << int(QDialog::Rejected);
    }

    // Waiting until the window is exposed makes sure the key and mouse events reach a visible
    // dialog.
    void closing()
    {
        QFETCH(int, how);
        JpegQualityDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.qualitySlider->setFocus();
        switch (how) {
        case 0: QTest::keyEvent(QTest::Click, dialog.qualitySlider, Qt::Key_Return); break;
        // A null QPoint tells QTest to click the centre of the OK button.
        case 1: QTest::mouseEvent(QTest::MouseClick, dialog.okButton, Qt::LeftButton, {}, QPoint()); break;
        default: dialog.close(); break;
        }
        QVERIFY(!dialog.isVisible());
        QTEST(dialog.result(), "result");
        // Closing in any of the three ways leaves the quality at its default of 85.
        QCOMPARE(dialog.qualitySlider->value(), 85);
    }
};

QTEST_MAIN(JpegDialogTest)
#include "test_jpeg_quality_dialog.moc"
