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
    void creationState()
    {
        TForm6 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("JPEG Compression Quality"));
        QCOMPARE(form.size(), QSize(288, 78));
        QCOMPARE(form.CompQual->value(), 85);
        QCOMPARE(form.CompQual->minimum(), 1);
        QCOMPARE(form.CompQual->maximum(), 100);
        QCOMPARE(form.CompQual->tickInterval(), 10);
        QCOMPARE(form.CompQual->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(form.CompQual->orientation(), Qt::Horizontal);
        QCOMPARE(form.CompQual->geometry(), QRect(8, 8, 273, 33));
        QCOMPARE(form.Label1->text(), QStringLiteral("Quality: 85%"));
        QCOMPARE(form.Label1->pos(), QPoint(16, 56));
        QCOMPARE(form.BitBtn1->text(), QStringLiteral("OK"));
        QCOMPARE(form.BitBtn1->geometry(), QRect(200, 48, 75, 25));
        QVERIFY(form.BitBtn1->isDefault());
    }

    void centredOverItsParent()
    {
        QWidget window;
        window.setGeometry(100, 100, 500, 400);
        window.show();
        TForm6 form(&window);
        form.show();
        QCOMPARE(form.geometry().center(), window.geometry().center());
        form.hide();
        window.move(300, 200);
        form.show();
        QCOMPARE(form.geometry().center(), window.geometry().center());
    }

    void theLabelFollowsTheTrackBar()
    {
        test::FakeDialogs dialogs;
        TForm6 form;
        form.show();
        form.CompQual->setFocus();
        QTest::keyClick(form.CompQual, Qt::Key_Home);
        QCOMPARE(form.CompQual->value(), 1);
        QCOMPARE(form.Label1->text(), QStringLiteral("Quality: 1"));
        form.CompQual->setValue(90);
        QCOMPARE(form.Label1->text(), QStringLiteral("Quality: 90"));
        QTest::keyClick(form.CompQual, Qt::Key_End);
        QCOMPARE(form.Label1->text(), QStringLiteral("Quality: 100"));
        QVERIFY(dialogs.errors.empty());
    }

    void closing_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << 0 << int(QDialog::Accepted);
        QTest::newRow("OK") << 1 << int(QDialog::Accepted);
        QTest::newRow("close box") << 2 << int(QDialog::Rejected);
    }

    void closing()
    {
        QFETCH(int, how);
        TForm6 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.CompQual->setFocus();
        switch (how) {
        case 0:
            QTest::keyClick(form.CompQual, Qt::Key_Return);
            break;
        case 1:
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            break;
        default:
            form.close();
            break;
        }
        QVERIFY(!form.isVisible());
        QTEST(form.result(), "result");
        QCOMPARE(form.CompQual->value(), 85);
    }
};

QTEST_MAIN(JpegDialogTest)
#include "test_jpeg_quality_dialog.moc"
