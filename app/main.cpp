/*
 * Hands the command line to RunApplication and returns its exit code.
 */
#include "Application.h"

int main(int argc, char* argv[])
{
    return Kalvex::RunApplication(argc, argv);
}
