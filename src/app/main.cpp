/*
 * Hands the command line on and returns the result as exit code.
 */
#include "app/cli/program.h"

int main(int argc, char** argv) {
    return app::cli::Main(argc, argv);
}
