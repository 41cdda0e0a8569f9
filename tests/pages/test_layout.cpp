#include "FakeDesktop.h"
#include "MainForm.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    return RunWidgetTests(argc, argv);
}
