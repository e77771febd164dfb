// The desktop program.
#include "Desktop.h"

int main(int argc, char** argv) {
  return norvex::RunDesktop(argc, argv);
}
