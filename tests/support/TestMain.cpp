// Every window test runs with a real Qt application on the offscreen platform
// and the toolkit's application object, so handlers dispatch as in the programs;
// in the language its registration asks for (TestLanguage.h).
#include "Application.h"
#include "TestLanguage.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qt(argc, argv);
    testlang::LoadForTest(qt);
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("lpttests"));
    return RUN_ALL_TESTS();
}
