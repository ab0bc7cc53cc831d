/*
 * Hands the process arguments to the command line and returns its exit status.
 */
#include "app/cli/program.h"

int main(int argc, char** argv) {
    return tw::cli::Main(argc, argv);
}
