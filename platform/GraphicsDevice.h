// What the machine offers for drawing the window, from which the SDL backend picks its renderer:
// a graphics device, and whether a GL driver draws on the CPU after all.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Whether the device folder holds a device that a GL driver can draw with: a DRM node
// (dri/card*, dri/renderD*) or NVIDIA's own (nvidia0, nvidia1, ...).
bool hasGraphicsDevice(const std::string& deviceFolder = "/dev");

// Whether a GL driver's renderer string (GL_RENDERER) names a rasteriser that draws on the CPU:
// Mesa's llvmpipe, softpipe and swrast, or any "Software Rasterizer".
bool isSoftwareRasteriser(std::string_view glRenderer);

}  // namespace plat
