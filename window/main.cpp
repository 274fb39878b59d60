#include "window/e32_configurator.hpp"

int main(int argc, char* argv[]) { return e32::run_configurator(argc, argv, {}); }
