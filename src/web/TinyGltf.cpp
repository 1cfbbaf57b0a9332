// On the desktop Debian's compiled libraries hold the model reader and the image reader; the
// browser build compiles the same headers once, here, for the model files and the textures.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
