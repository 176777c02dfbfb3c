// The marquee's movement and drawing, and the header panel's actions.

#include "Platform/UI/SystemFont.h"
#include "Platform/UI/TableView.h"
#include "View/FilterView.h"
#include "View/PrerenderedText.h"
#include "View/SharedListLook.h"
#include "View/TextFlowView.h"

#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

const QString kTip = QStringLiteral("做任务赚积分，积分可兑换话费");

// Whether a pixel is darker than the white background.
bool isInk(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

// Whether any pixel in columns [from, to) of the image is ink.
bool inkBetween(const QImage& image, int from, int to)
{
    for (int x = std::max(0, from); x < std::min(image.width(), to); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (isInk(image, x, y))
                return true;
    return false;
}

// The lowest row with ink in columns [from, to), or -1.
int lowestInkRow(const QImage& image, int from, int to)
{
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = std::max(0, from); x < std::min(image.width(), to); ++x)
            if (isInk(image, x, y))
                return y;
    return -1;
}

class KindListener : public QObject, public FilterViewDelegate
{
public:
    QList<FilterView*> clicks;
    void clickKindView(FilterView* view) override { clicks << view; }
};

// Notes each change of a control's background colour with the moment it happened, so that a
// test knows when the colour changed, not merely when it looked.
class BackgroundChanges : public QObject
{
public:
    BackgroundChanges(QWidget* control, const QElapsedTimer& clock)
        : m_control(control)
        , m_clock(clock)
        , m_colour(control->palette().color(QPalette::Window))
    {
        control->installEventFilter(this);
    }

    QList<QPair<qint64, QColor>> changes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control && event->type() == QEvent::PaletteChange) {
            const QColor colour = m_control->palette().color(QPalette::Window);
            if (colour != m_colour)
                changes.append({m_clock.elapsed(), colour});
            m_colour = colour;
        }
        return false;
    }

private:
    QWidget* m_control;
    const QElapsedTimer& m_clock;
    QColor m_colour;
};

// The clock of Qt's animations while it lives: time moves only when the test moves it, so an
// animation can be looked at half way however busy the machine is.
class ManualAnimationClock : public QAnimationDriver
{
public:
    ManualAnimationClock() { install(); }
    ~ManualAnimationClock() override { uninstall(); }

    void advanceTo(qint64 ms)
    {
        m_elapsed = ms;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};

} // namespace

class TestMarquee : public QObject
{
    Q_OBJECT

private slots:
    void offsetAndCopiesAfterTicks_data();
    void offsetAndCopiesAfterTicks();
    void drawsEachCopyWhereItStands();
    void spacingFollowsFirstMeasureAfterSetFont();
    void emptyTextHasNoSize();
    void keepsMovingOnItsOwn();
    void incomingCopyIsOneLine_data();
    void incomingCopyIsOneLine();

    void touchedControlTurnsGreyThenClears();
    void clearingOutlivesNoControl();
    void closeSheetSlidesItAwayThenHidesPanel();
    void tapReachesOnlyADelegateThatAnswers_data();
    void tapReachesOnlyADelegateThatAnswers();
    void bindSlotsFindsLayoutChildren();

    void prerenderedTextDrawsAsWrappedDrawText_data();
    void prerenderedTextDrawsAsWrappedDrawText();
};

void TestMarquee::offsetAndCopiesAfterTicks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("ticks");
    // Ticks are counted against the measured width w below; -1 stands for "ceil(w)".
    QTest::newRow("one tick") << kTip << 420 << 1;
    QTest::newRow("ten ticks") << kTip << 420 << 10;
    QTest::newRow("short text, wide view") << QStringLiteral("积分") << 420 << 7;
    QTest::newRow("first copy just left") << QStringLiteral("积分") << 420 << -1;
    QTest::newRow("long text wraps") << kTip << 420 << -1;
}

void TestMarquee::offsetAndCopiesAfterTicks()
{
    QFETCH(QString, text);
    QFETCH(int, viewWidth);
    QFETCH(int, ticks);
    // As the shared header makes it: 50 points beyond the panel on each side, 20 high.
    TextFlowView marquee(QRect(-50, 40, viewWidth, 20), text);
    const qreal w = marquee.textSize().width();
    const qreal h = marquee.textSize().height();
    QVERIFY(w > 0 && h > 0);
    const int steps = ticks < 0 ? int(std::ceil(w)) : ticks;
    // Without the event loop the marquee's own timer cannot fire: only these steps count.
    for (int i = 0; i < steps; ++i)
        marquee.timerAction();

    // One point left per tick; once the first copy has left entirely, the next one leads.
    const qreal expected = steps < w ? -steps : -steps + w + TextFlowView::kGap;
    QCOMPARE(marquee.xOffset(), expected);

    const QRectF area(0, 0, viewWidth, 20);
    const QList<QPointF> copies = marquee.drawOrigins(area);
    const qreal step = w + TextFlowView::kGap;
    const int count = int(std::floor((area.right() - expected) / step)) + 1;
    QCOMPARE(copies.size(), count);
    for (int i = 0; i < copies.size(); ++i) {
        QCOMPARE(copies[i].x(), expected + i * step);
        QCOMPARE(copies[i].y(), (20 - h) / 2);
    }
    QVERIFY(copies.last().x() <= area.right());
}

void TestMarquee::drawsEachCopyWhereItStands()
{
    QWidget panel;
    panel.resize(400, 20);
    TextFlowView marquee(QRect(0, 0, 400, 20), QStringLiteral("积分墙"), &panel);
    marquee.setFont(SystemFont::ofSize(18));
    for (int i = 0; i < 20; ++i)
        marquee.timerAction();

    QImage image(400, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    marquee.render(&image);
    const qreal w = marquee.textSize().width();
    const QList<QPointF> copies = marquee.drawOrigins(QRectF(0, 0, 400, 20));
    QVERIFY(copies.size() >= 4);
    for (int i = 0; i < copies.size(); ++i) {
        const int left = int(copies[i].x());
        QVERIFY2(inkBetween(image, left, int(left + w)), qPrintable(QStringLiteral("copy %1").arg(i)));
        if (i + 1 < copies.size()) // the 50-point gap stays empty
            QVERIFY(!inkBetween(image, int(std::ceil(left + w)) + 2, int(copies[i + 1].x()) - 2));
    }
}

void TestMarquee::spacingFollowsFirstMeasureAfterSetFont()
{
    TextFlowView marquee(QRect(-50, 40, 420, 20), kTip);
    const QSizeF measured = marquee.textSize();
    // Measured in the 18-point system font.
    const auto measureIn = [](qreal points) {
        return QFontMetricsF(SystemFont::ofSize(points))
            .boundingRect(QRectF(0, 0, 10000, 100), Qt::TextWordWrap, kTip)
            .size();
    };
    QCOMPARE(measured, measureIn(18));
    QVERIFY(measured.width() > measureIn(13).width());

    marquee.setFont(SystemFont::ofSize(13));
    marquee.setTextColor(Qt::darkGray);
    marquee.setText(kTip + kTip);
    QCOMPARE(marquee.textSize(), measured);
    QCOMPARE(marquee.font().pixelSize(), 13);

    const QList<QPointF> copies = marquee.drawOrigins(QRectF(0, 0, 420, 20));
    QVERIFY(copies.size() >= 2);
    QCOMPARE(copies[1].x() - copies[0].x(), measured.width() + TextFlowView::kGap);
    QCOMPARE(copies[0].y(), (20 - measured.height()) / 2);
    // So in 13 points the visible gap is wider than 50.
    const qreal drawnWidth = QFontMetricsF(SystemFont::ofSize(13)).horizontalAdvance(kTip);
    QVERIFY(copies[1].x() - (copies[0].x() + drawnWidth) > TextFlowView::kGap);
}

void TestMarquee::emptyTextHasNoSize()
{
    TextFlowView marquee(QRect(0, 0, 200, 20), QString());
    QCOMPARE(marquee.textSize(), QSizeF());
    marquee.timerAction(); // still steps without trouble
    QVERIFY(marquee.xOffset() > -1 - 1e-9);
}

void TestMarquee::keepsMovingOnItsOwn()
{
    QWidget panel;
    panel.resize(320, 80);
    auto* marquee = new TextFlowView(QRect(-50, 40, 420, 20), kTip, &panel);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // About one point every 30 ms, counted from now, when the marquee may already be under way
    // with a tick due at once (a busy machine holds ticks back; a coarse timer may come 5 %
    // early): ten points take nine intervals at least.
    constexpr int kPoints = 10;
    const qreal start = marquee->xOffset();
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY(marquee->xOffset() <= start - kPoints);
    QVERIFY2(clock.elapsed() >= (kPoints - 1) * TextFlowView::kTickMs * 95 / 100,
             qPrintable(QString::number(clock.elapsed())));
}

void TestMarquee::incomingCopyIsOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese tip") << kTip;
    // No letter reaches below the line, so every copy's ink ends on the same row.
    QTest::newRow("Latin words") << QStringLiteral("Finish each task and earn cash");
}

// While the text wraps round, the copy coming in at the right edge is the same single line as
// the copies before it: nothing of a further line shows under it.
void TestMarquee::incomingCopyIsOneLine()
{
    QFETCH(QString, text);
    QWidget panel;
    panel.resize(320, 80);
    TextFlowView* marquee = paomaAdLabel(&panel, text);
    QVERIFY(marquee);
    const QRectF area = marquee->rect();
    const qreal drawnWidth = QFontMetricsF(marquee->font()).horizontalAdvance(text);
    const qreal step = marquee->textSize().width() + TextFlowView::kGap;
    // Until a copy has come partly in: some of it inside the view, more beyond the right edge.
    qreal incoming = 0;
    for (int tick = 0; tick < 2 * step; ++tick) {
        marquee->timerAction();
        incoming = marquee->drawOrigins(area).last().x();
        if (incoming < area.right() - drawnWidth / 3 && incoming > area.right() - drawnWidth * 2 / 3)
            break;
    }
    QVERIFY(incoming < area.right() - drawnWidth / 3 && incoming > area.right() - drawnWidth * 2 / 3);

    QImage image(marquee->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    marquee->render(&image);
    const int split = int(incoming);
    QVERIFY(inkBetween(image, 0, split));
    QVERIFY(inkBetween(image, split, image.width()));
    QVERIFY2(lowestInkRow(image, split, image.width()) <= lowestInkRow(image, 0, split),
             qPrintable(QStringLiteral("ink down to row %1 under the incoming copy, %2 elsewhere")
                            .arg(lowestInkRow(image, split, image.width()))
                            .arg(lowestInkRow(image, 0, split))));
}

void TestMarquee::touchedControlTurnsGreyThenClears()
{
    FilterView panel;
    auto* button = new QPushButton(QStringLiteral("全部"), &panel);
    // A layout's choice of control events.
    QObject::connect(button, SIGNAL(pressed()), &panel, SLOT(touchKindBtnAction()));
    QObject::connect(button, SIGNAL(released()), &panel, SLOT(touchCancelKindBtnAction()));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(button->palette().color(QPalette::Window), QColor(236, 236, 236));
    QElapsedTimer clock;
    const BackgroundChanges watch(button, clock);
    clock.start(); // before the release, so that the delay cannot start before the clock
    QTest::mouseRelease(button, Qt::LeftButton);
    QTRY_COMPARE(button->palette().color(QPalette::Window).alpha(), 0);
    // Grey all through the delay, then cleared once.
    QCOMPARE(watch.changes.size(), 1);
    QCOMPARE(watch.changes.first().second.alpha(), 0);
    QVERIFY2(watch.changes.first().first >= FilterView::kTouchClearMs - 10,
             qPrintable(QString::number(watch.changes.first().first)));
}

void TestMarquee::clearingOutlivesNoControl()
{
    FilterView panel;
    auto* button = new QPushButton(&panel);
    auto* sibling = new QPushButton(&panel);
    for (QPushButton* control : {button, sibling}) {
        panel.touchKindBtnAction(control);
        panel.touchCancelKindBtnAction(control);
    }
    delete button;
    // The sibling's clear, due just after the gone control's, has come: the gone control's
    // clear went with it instead of touching freed memory (which the sanitizer build reports).
    QTRY_COMPARE(sibling->palette().color(QPalette::Window).alpha(), 0);
}

void TestMarquee::closeSheetSlidesItAwayThenHidesPanel()
{
    FilterView panel;
    panel.resize(320, 400);
    auto* sheet = new QWidget(&panel);
    sheet->setObjectName(QStringLiteral("view1"));
    sheet->setGeometry(0, 200, 320, 150);
    panel.bindSlots();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    ManualAnimationClock clock;
    panel.closeSheetViewBtnAction(nullptr);
    QTRY_VERIFY(clock.isRunning()); // the slide starts with the event loop's next turn

    // Half way: the sheet on its way down, the panel still there.
    clock.advanceTo(FilterView::kSheetSlideMs / 2);
    QVERIFY2(sheet->y() > 200 && sheet->y() < 350, qPrintable(QString::number(sheet->y())));
    QVERIFY(panel.isVisible());

    // At the end: moved down by its own height, and the panel goes.
    clock.advanceTo(FilterView::kSheetSlideMs);
    QCOMPARE(sheet->y(), 350);
    QTRY_VERIFY(!panel.isVisible());
}

void TestMarquee::tapReachesOnlyADelegateThatAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("answers clickKindView") << 0;
    QTest::newRow("does not answer") << 1;
    QTest::newRow("no delegate") << 2;
}

void TestMarquee::tapReachesOnlyADelegateThatAnswers()
{
    QFETCH(int, kind);
    FilterView panel;
    KindListener listener;
    QObject mute;
    if (kind == 0)
        panel.setDelegate(&listener);
    else if (kind == 1)
        panel.setDelegate(&mute);
    auto* button = new QPushButton(&panel);
    QObject::connect(button, SIGNAL(clicked()), &panel, SLOT(tapKindBtnAction()));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(listener.clicks, kind == 0 ? QList<FilterView*>{&panel} : QList<FilterView*>{});
}

void TestMarquee::bindSlotsFindsLayoutChildren()
{
    FilterView panel;
    auto* caption = new QLabel(&panel);
    caption->setObjectName(QStringLiteral("label1"));
    auto* row = new QWidget(&panel);
    auto* field = new QLineEdit(row); // slots may sit deeper in the layout
    field->setObjectName(QStringLiteral("textField1"));
    auto* link = new QPushButton(&panel);
    link->setObjectName(QStringLiteral("button2"));
    auto* table = new TableView(&panel);
    table->setObjectName(QStringLiteral("tableView1"));
    panel.bindSlots();
    QCOMPARE(panel.label1.data(), caption);
    QCOMPARE(panel.textField1.data(), field);
    QCOMPARE(panel.button2.data(), link);
    QCOMPARE(panel.tableView1.data(), table);
    QVERIFY(!panel.label2 && !panel.button1 && !panel.view1 && !panel.imageView1 && !panel.textView1);
}

void TestMarquee::prerenderedTextDrawsAsWrappedDrawText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("box");
    const QString latin = QStringLiteral("Earn points with extraordinarily rewarding tasks");
    const QString mixed = QStringLiteral("做任务 earn 积分，积分可兑换话费 now");
    // Boxes as the marquee gives them: from a copy's origin to the view's right and bottom edges.
    QTest::newRow("tip, whole line fits") << kTip << QRectF(10, -3, 400, 23);
    QTest::newRow("tip, cut at the right edge") << kTip << QRectF(-40, -3, 137, 23);
    QTest::newRow("tip, very narrow") << kTip << QRectF(380, -3, 20, 23);
    QTest::newRow("latin, words wrap") << latin << QRectF(0, -3, 180, 23);
    QTest::newRow("latin, first word wider than the box") << latin << QRectF(0, 0, 30, 40);
    QTest::newRow("latin, several lines in a tall box") << latin << QRectF(5, 2, 120, 60);
    QTest::newRow("mixed, blanks at the break") << mixed << QRectF(0, -2, 75, 40);
}

// What the marquee draws from its prerendered line matches the text drawn directly.
void TestMarquee::prerenderedTextDrawsAsWrappedDrawText()
{
    QFETCH(QString, text);
    QFETCH(QRectF, box);
    const QFont font = SystemFont::ofSize(13);
    const QColor color(85, 85, 85);
    const auto draw = [&](bool prerendered) {
        QImage image(420, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (prerendered) {
            PrerenderedText line;
            line.prepare(text, font, color, 1.0);
            line.draw(&painter, box);
        } else {
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        }
        return image;
    };
    const QImage expected = draw(false);
    const QImage actual = draw(true);
    QVERIFY(inkBetween(expected, 0, 420) || box.width() < 1);
    // Same words on the same lines at the same places: glyphs may stand a fraction of a pixel
    // apart (rounded differently) and be blended a little differently.
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 1; x + 1 < expected.width(); ++x) {
            int closest = 255;
            for (int dx = -1; dx <= 1; ++dx)
                closest = std::min(closest, std::abs(qGray(expected.pixel(x, y)) - qGray(actual.pixel(x + dx, y))));
            if (closest > 24)
                ++differing;
        }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
}

TASKWALL_TEST_MAIN(TestMarquee)
#include "tst_marquee.moc"
