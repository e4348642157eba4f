/*
 * Passes the command line to runMain and returns its status.
 */
#include "app/runner.h"

int main(int argc, char** argv) { return tw::app::runMain(argc, argv); }
