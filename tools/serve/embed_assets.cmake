# SPDX-License-Identifier: GPL-2.0-or-later
# Turns the page's files into a C++ source (cmake -P): OUTPUT the source to
# write, ASSETS the files as NAME=PATH (;-separated), each served as /NAME
# with the content type of its extension.
set(types_css "text/css; charset=utf-8")
set(types_js "text/javascript; charset=utf-8")
set(types_svg "image/svg+xml")
set(arrays "")
set(entries "")
set(index 0)
foreach(asset ${ASSETS})
  string(REGEX REPLACE "=.*" "" name "${asset}")
  string(REGEX REPLACE "^[^=]*=" "" file "${asset}")
  get_filename_component(extension ${name} LAST_EXT)
  string(SUBSTRING ${extension} 1 -1 extension)
  if(NOT DEFINED types_${extension})
    message(FATAL_ERROR "no content type for ${file}")
  endif()
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR length "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "constexpr char asset_${index}[] = {${bytes} 0};\n")
  string(APPEND entries "    {\"/${name}\", \"${types_${extension}}\", {asset_${index}, ${length}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from tools/serve/assets/ by embed_assets.cmake; do not edit.
#include \"tools/serve/assets.h\"

#include <array>

namespace tw::serve {

namespace {

${arrays}
constexpr std::array<Asset, ${index}> assets = {{
${entries}}};

}  // namespace

const Asset* find_asset(std::string_view path) {
  for (const Asset& asset : assets) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

}  // namespace tw::serve
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
