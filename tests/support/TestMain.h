#pragma once

// Entry point of every test executable: runs offscreen, with XDG folders of its own so that a
// test never touches the developer's settings, keyring file or data.
//
//   TASKWALL_TEST_MAIN(TestHttpRequest)
//   #include "tst_httprequest.moc"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QTest>

#define TASKWALL_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char* argv[])                                                              \
    {                                                                                             \
        TestEnvironment::prepareProcess();                                                        \
        QApplication application(argc, argv);                                                     \
        TestClass testObject;                                                                     \
        const int status = QTest::qExec(&testObject, argc, argv);                                 \
        TestEnvironment::finishProcess();                                                         \
        return status;                                                                            \
    }
