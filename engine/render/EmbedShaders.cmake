# Writes the shader sources of assets/shaders into one C++ file, so the binary needs no asset
# path to find them. Run by the build: cmake -DSHADER_DIR=... -DOUT=... -P EmbedShaders.cmake
file(GLOB files RELATIVE ${SHADER_DIR} ${SHADER_DIR}/*.glsl ${SHADER_DIR}/*.vert ${SHADER_DIR}/*.frag)
list(SORT files)
set(body "// Generated from assets/shaders by EmbedShaders.cmake; edit the shader files instead.\n")
string(APPEND body "#include \"engine/render/ShaderSources.h\"\n\nnamespace Engine::Render {\n")
string(APPEND body "std::span<const ShaderSource> EmbeddedShaders() {\n    static const ShaderSource sources[] = {\n")
foreach(f IN LISTS files)
  file(READ ${SHADER_DIR}/${f} text)
  string(APPEND body "        {\"${f}\", R\"glsl(${text})glsl\"},\n")
endforeach()
string(APPEND body "    };\n    return sources;\n}\n} // namespace Engine::Render\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
