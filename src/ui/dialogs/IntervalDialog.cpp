#include "ui/dialogs/IntervalDialog.h"

#include "ui/platform/Guard.h"
#include "core/platform/IntegerText.h"
#include "ui/platform/Timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

namespace pxw {

namespace {

// One track bar step is this many milliseconds.
constexpr int kMsPerPosition = 100;
constexpr int kMinMs = 100;
constexpr int kMaxMs = 30000;

// Writing the text an edit already shows must not run its change handler
// again (nor move the caret), so only a real difference is written.
void setTextIfDifferent(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

int textToInt(const QLineEdit* edit)
{
    return strToInt(edit->text().toStdString());
}

}  // namespace

TForm5::TForm5(TTimer* slideShow, QWidget* parent)
    : FixedDialog(QStringLiteral("SlideShow Interval Setup"), 357, 91, parent), SlideShow(slideShow)
{
    setObjectName(QStringLiteral("Form5"));

    Interval = new QSlider(Qt::Horizontal, this);
    Interval->setObjectName(QStringLiteral("Interval"));
    Interval->setGeometry(6, 8, 346, 49);
    Interval->setRange(1, kMaxMs / kMsPerPosition);
    Interval->setValue(1);
    Interval->setSingleStep(10);
    Interval->setTickInterval(20);
    Interval->setTickPosition(QSlider::TicksBothSides);

    Label2 = new QLabel(QStringLiteral("Time:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(10, 70);
    Label2->adjustSize();

    Edit1 = new QLineEdit(QStringLiteral("30000"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(40, 66, 41, 21);

    Label1 = new QLabel(QStringLiteral("ms"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(90, 70);
    Label1->adjustSize();

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(280, 64, 75, 25);
    BitBtn1->setDefault(true);

    // Connected only after the initial values are in place, so creating the
    // dialog leaves the timer alone.
    connect(Interval, &QSlider::valueChanged, this, [this] { guarded(this, [this] { IntervalChange(); }); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded(this, [this] { Edit1Change(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm5::IntervalChange()
{
    SlideShow->setInterval(Interval->value() * kMsPerPosition);
    setTextIfDifferent(Edit1, QString::number(SlideShow->interval()));
    SlideShow->setEnabled(false);
    SlideShow->setEnabled(true);
}

void TForm5::FormActivate()
{
    Interval->setValue(SlideShow->interval() / kMsPerPosition);
    setTextIfDifferent(Edit1, QString::number(Interval->value() * kMsPerPosition));
}

void TForm5::Edit1Change()
{
    // Each step reads the text afresh: a write above may have run this
    // handler again and changed it.
    if (Edit1->text().isEmpty() || textToInt(Edit1) < kMinMs)
        setTextIfDifferent(Edit1, QString::number(kMinMs));
    if (textToInt(Edit1) > kMaxMs)
        setTextIfDifferent(Edit1, QString::number(kMaxMs));
    Interval->setValue(textToInt(Edit1) / kMsPerPosition);
}

void TForm5::showEvent(QShowEvent* event)
{
    FixedDialog::showEvent(event);
    guarded(this, [this] { FormActivate(); });
}

}  // namespace pxw
