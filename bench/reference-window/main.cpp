// The yardstick of the footprint benchmark: a minimal Qt window of the program's size showing
// one Chinese label. Beside it the benchmark counts what the program adds, not what Qt and a
// Chinese font cost any window.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(320, 568);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("任务墙"), &window), 0, Qt::AlignCenter);
    window.show();
    return application.exec();
}
