#include "app/Program.h"

int main(int argc, char** argv) {
    return ferro::RunClient(argc, argv);
}
