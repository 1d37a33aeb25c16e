// The `mdlx` program: a thin command line over the host library.
#include "host/cli.h"

int main(int argc, char** argv) {
    return mdlx::cli::run(argc, argv);
}
