#include "app/GolfApp.h"

// The one application object.
static CGolfApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
