/*
 * Hands the arguments, without the program's name, to RenderMain unchanged.
 */
#include "cli/render_main.h"

int main(int argc, char** argv) { return RenderMain(std::vector<std::string>(argv + 1, argv + argc)); }
