// Debian's libstb holds the compiled stb code for the desktop; the browser build compiles
// the same headers itself.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
