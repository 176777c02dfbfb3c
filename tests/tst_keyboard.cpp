// The soft keyboard's notifications, raised by focus moving between real widgets.

#include "Platform/UI/KeyboardNotifier.h"

#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

// Drives a real window of text inputs, a read-only edit and a button, and records the notifier's
// four signals both as separate spies and as one ordered log.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void focusedInputShowsKeyboardAtWindowBottom_data();
    void focusedInputShowsKeyboardAtWindowBottom();
    void anotherInputGivesNewShowWithoutHide();
    void focusLeavingInputsHidesKeyboard_data();
    void focusLeavingInputsHidesKeyboard();
    void hopThroughButtonToInputGivesNoHide();

private:
    void resetSpies();
    QList<QRect> frames(QSignalSpy& spy) const;

    QWidget* m_window = nullptr;
    QLineEdit* m_line = nullptr;
    QTextEdit* m_text = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    QLineEdit* m_readOnly = nullptr;
    QPushButton* m_button = nullptr;
    // One spy per signal for counts and frames; m_events keeps their order across all four.
    std::unique_ptr<QSignalSpy> m_willShow, m_didShow, m_willHide, m_didHide;
    QStringList m_events;
};

void TestKeyboard::init()
{
    KeyboardNotifier* notifier = KeyboardNotifier::instance();
    m_window = new QWidget;
    m_window->resize(320, 568);
    m_line = new QLineEdit(m_window);
    m_text = new QTextEdit(m_window);
    m_plain = new QPlainTextEdit(m_window);
    m_readOnly = new QLineEdit(m_window);
    m_button = new QPushButton(QStringLiteral("提交"), m_window);
    // Widgets are stacked 50 pixels apart, at y 10, 60, 110, 160 and 210, all inside the 568-high
    // window so clicks land on them.
    int y = 10;
    for (QWidget* widget : {static_cast<QWidget*>(m_line), static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_plain),
                            static_cast<QWidget*>(m_readOnly), static_cast<QWidget*>(m_button)}) {
        widget->setGeometry(10, y, 300, 40);
        y += 50;
    }
    m_readOnly->setReadOnly(true);
    // StrongFocus lets a click on the button take focus, and giving it focus first means each test
    // starts with no input focused.
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setFocus();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Waits until the notifier reports the keyboard hidden, so the spies made next count nothing
    // from start-up.
    QTRY_VERIFY(!notifier->isKeyboardShown());

    m_willShow = std::make_unique<QSignalSpy>(notifier, &KeyboardNotifier::keyboardWillShow);
    m_didShow = std::make_unique<QSignalSpy>(notifier, &KeyboardNotifier::keyboardDidShow);
    m_willHide = std::make_unique<QSignalSpy>(notifier, &KeyboardNotifier::keyboardWillHide);
    m_didHide = std::make_unique<QSignalSpy>(notifier, &KeyboardNotifier::keyboardDidHide);
    m_events.clear();
    // The window is the context: these go with it at cleanup.
    connect(notifier, &KeyboardNotifier::keyboardWillShow, m_window, [this] { m_events << QStringLiteral("willShow"); });
    connect(notifier, &KeyboardNotifier::keyboardDidShow, m_window, [this] { m_events << QStringLiteral("didShow"); });
    connect(notifier, &KeyboardNotifier::keyboardWillHide, m_window, [this] { m_events << QStringLiteral("willHide"); });
    connect(notifier, &KeyboardNotifier::keyboardDidHide, m_window, [this] { m_events << QStringLiteral("didHide"); });
}

void TestKeyboard::cleanup()
{
    m_willShow.reset();
    m_didShow.reset();
    m_willHide.reset();
    m_didHide.reset();
    delete m_window;
    m_window = nullptr;
    // Runs events posted while the window was torn down now rather than inside the next test.
    QCoreApplication::processEvents();
}

void TestKeyboard::resetSpies()
{
    for (auto* spy : {m_willShow.get(), m_didShow.get(), m_willHide.get(), m_didHide.get()})
        spy->clear();
    m_events.clear();
}

QList<QRect> TestKeyboard::frames(QSignalSpy& spy) const
{
    QList<QRect> result;
    // Each emission's first argument is taken as the keyboard frame.
    for (const QList<QVariant>& arguments : spy)
        result << arguments.at(0).toRect();
    return result;
}

void TestKeyboard::focusedInputShowsKeyboardAtWindowBottom_data()
{
    QTest::addColumn<int>("input");
    QTest::newRow("line edit") << 0;
    QTest::newRow("text edit") << 1;
    QTest::newRow("plain text edit") << 2;
}

void TestKeyboard::focusedInputShowsKeyboardAtWindowBottom()
{
    QFETCH(int, input);
    QWidget* inputs[] = {m_line, m_text, m_plain};
    // A real click, so focus arrives as it would from a user.
    QTest::mouseClick(inputs[input], Qt::LeftButton);
    QVERIFY(inputs[input]->hasFocus());

    // Full width and 216 high, its top at 568 - 216 = 352, flush with the window bottom.
    const QRect keyboard(0, 568 - 216, 320, 216);
    QCOMPARE(frames(*m_willShow), QList<QRect>{keyboard});
    QCOMPARE(frames(*m_didShow), QList<QRect>{keyboard});
    QVERIFY(KeyboardNotifier::instance()->isKeyboardShown());
    // Letting the event loop run shows that moving focus from the button to an input leaves no
    // hide pending.
    QCoreApplication::processEvents();
    QCOMPARE(m_willHide->size(), 0);
}

void TestKeyboard::anotherInputGivesNewShowWithoutHide()
{
    m_line->setFocus();
    m_text->setFocus();
    m_line->setFocus();
    // Lets any delayed signal arrive before the log is compared.
    TestWait::quietPeriod(20);
    // Each new input gives a fresh willShow and didShow, with no hide in between.
    QCOMPARE(m_events, (QStringList{QStringLiteral("willShow"), QStringLiteral("didShow"), QStringLiteral("willShow"),
                                    QStringLiteral("didShow"), QStringLiteral("willShow"), QStringLiteral("didShow")}));
}

void TestKeyboard::focusLeavingInputsHidesKeyboard_data()
{
    QTest::addColumn<int>("target");
    QTest::newRow("button") << 0;
    QTest::newRow("no focus") << 1;
    // A read-only edit counts as leaving the inputs.
    QTest::newRow("read-only line edit") << 2;
}

void TestKeyboard::focusLeavingInputsHidesKeyboard()
{
    QFETCH(int, target);
    m_line->setFocus();
    // Counted straight after setFocus, so the show is expected without running the event loop.
    QCOMPARE(m_willShow->size(), 1);

    if (target == 0)
        QTest::mouseClick(m_button, Qt::LeftButton); // StrongFocus: a click takes focus
    else if (target == 1)
        m_line->clearFocus();
    else
        m_readOnly->setFocus();
    QVERIFY(!m_line->hasFocus());

    // The hide is awaited with QTRY, so it may come only once the event loop runs.
    QTRY_COMPARE(m_didHide->size(), 1);
    QCOMPARE(m_events, (QStringList{QStringLiteral("willShow"), QStringLiteral("didShow"), QStringLiteral("willHide"),
                                    QStringLiteral("didHide")}));
    // The keyboard ends below the window.
    QCOMPARE(frames(*m_willHide), QList<QRect>{QRect(0, 568, 320, 216)});
    QCOMPARE(frames(*m_didHide), QList<QRect>{QRect(0, 568, 320, 216)});
    QVERIFY(!KeyboardNotifier::instance()->isKeyboardShown());
    // Hiding emits no extra show.
    QCOMPARE(m_willShow->size(), 1);

    // Coming back to an input shows it again.
    m_text->setFocus();
    QCOMPARE(m_willShow->size(), 2);
}

void TestKeyboard::hopThroughButtonToInputGivesNoHide()
{
    m_line->setFocus();
    // Only signals from the hop itself are logged.
    resetSpies();
    // Focus leaves the inputs and reaches the next one before the event loop runs again.
    m_button->setFocus();
    m_text->setFocus();
    TestWait::quietPeriod(20);
    // Just the show for the text edit: the hide due when the button took focus never appears.
    QCOMPARE(m_events, (QStringList{QStringLiteral("willShow"), QStringLiteral("didShow")}));
}

TASKWALL_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
