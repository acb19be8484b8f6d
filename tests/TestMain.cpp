#include "imaging/Imaging.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Some core code (settings paths, locale) wants an application object.
    QCoreApplication app(argc, argv);
    InitImaging();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
