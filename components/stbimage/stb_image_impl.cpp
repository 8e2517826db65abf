// The one translation unit that compiles stb_image. Files are read by the DLL
// itself (wide paths), so stb's own stdio loader is left out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
