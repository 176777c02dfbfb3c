/*
 * The one fixed wait, done with QTest::qWait so events keep running.
 */
#include "support/TestWait.h"

#include <QTest>

namespace TestWait {

void quietPeriod(int ms)
{
    QTest::qWait(ms);
}

} // namespace TestWait
