// The GL set-up steps the renderers share, on the offscreen context: what a broken program reports,
// and that streaming into a buffer keeps its storage while the data fits.
#include "engine/render/internal/GlSetup.h"
#include "tests/engine/render/OffscreenGl.h"

#include <cstring>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine::Render;

namespace {

// Checks the shared GL helpers against a real offscreen context: building a shader program and
// streaming data into a buffer. The context is opened once for the suite and held in a static, and
// a test is skipped with the reason when no window could be made. The program test feeds in
// sources that break at one step each and reads the error text, while the buffer test asks GL
// itself for size and contents. Both end by checking that no GL error is left pending.
class GlSetup : public testing::Test {
protected:
    static void SetUpTestSuite() { s_gl = TestGl::OpenOffscreen(16, 16); }
    static void TearDownTestSuite() { TestGl::Close(s_gl); }

    void SetUp() override {
        if (!s_gl.Window) {
            GTEST_SKIP() << s_gl.Problem;
        }
    }

    // Puts the version line for the current kind of context in front, as GLSL wants it first. The
    // precision line gives floats a default, which ES fragment shaders lack.
    static std::string Stage(const char* body) {
        return std::string(GlslVersionLine(!epoxy_is_desktop_gl())) + "precision mediump float;\n" + body;
    }

    static inline TestGl::Context s_gl;
};

// Its v_color output matches the input of the good fragment shader, so the pair links and a broken
// partner is the only cause of failure.
constexpr const char* GoodVertex =
    "out vec4 v_color;\nvoid main() { v_color = vec4(1.0); gl_Position = vec4(0.0); }\n";
constexpr const char* GoodFragment =
    "in vec4 v_color;\nout vec4 o_color;\nvoid main() { o_color = v_color; }\n";

TEST_F(GlSetup, ABrokenProgramIsNoneAndItsErrorNamesLabelStepAndLog) {
    struct Case {
        const char* Name;
        const char* Vertex;
        const char* Fragment;
        const char* Prefix;
    };
    const Case cases[] = {
        {"vertex", "void main() { gl_Position = nonsense; }\n", GoodFragment, "canvas vertex shader: "},
        {"fragment", GoodVertex, "out vec4 o_color;\nvoid main() { o_color = 1; }\n",
         "canvas fragment shader: "},
        // Each stage compiles alone; a program needs a main in each.
        {"link", "out vec4 v_color;\nvoid helper() { v_color = vec4(1.0); }\n", GoodFragment,
         "canvas link: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string error;
        EXPECT_EQ(BuildGlProgram("canvas", Stage(c.Vertex), Stage(c.Fragment), error), 0u);
        // Searching backwards from position 0 can only match at the start, so this is a "starts
        // with" test.
        EXPECT_EQ(error.rfind(c.Prefix, 0), 0u) << error;
        EXPECT_GT(error.size(), std::strlen(c.Prefix)) << "the GL log is missing";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    std::string error;
    // The good pair goes through the same call last, so the failures above cannot come from the
    // harness or the context.
    const GLuint program = BuildGlProgram("canvas", Stage(GoodVertex), Stage(GoodFragment), error);
    EXPECT_NE(program, 0u) << error;
    EXPECT_TRUE(error.empty());
    glDeleteProgram(program);
}

TEST_F(GlSetup, StreamingGrowsOnlyWhenTheDataOutgrowsTheBufferAndWritesFromTheStart) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Asks GL for the real size, so a capacity variable that was updated without allocating would
    // be noticed.
    const auto bufferSize = [] {
        GLint size = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        return static_cast<std::size_t>(size);
    };
    // Maps the start of the buffer and copies it out. If mapping fails the result stays all zeros,
    // which matches none of the data used here.
    const auto firstBytes = [](std::size_t bytes) {
        std::vector<unsigned char> out(bytes);
        const void* mapped =
            glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
        if (mapped != nullptr) {
            std::memcpy(out.data(), mapped, bytes);
        }
        glUnmapBuffer(GL_ARRAY_BUFFER);
        return out;
    };

    std::size_t capacity = 0;
    StreamToBuffer(GL_ARRAY_BUFFER, nullptr, 0, capacity); // nothing yet: no storage, no GL error
    EXPECT_EQ(capacity, 0u);

    const std::vector<unsigned char> large(100, 7);
    StreamToBuffer(GL_ARRAY_BUFFER, large.data(), large.size(), capacity);
    // New storage is twice the data: 100 bytes give 200. The 4 bytes that follow fit and keep it,
    // and 300 bytes outgrow it and give 600.
    EXPECT_EQ(capacity, 200u);
    EXPECT_EQ(bufferSize(), 200u);
    EXPECT_EQ(firstBytes(100), large);

    const std::vector<unsigned char> small = {1, 2, 3, 4};
    StreamToBuffer(GL_ARRAY_BUFFER, small.data(), small.size(), capacity);
    EXPECT_EQ(capacity, 200u);
    EXPECT_EQ(bufferSize(), 200u);
    // The small write must land at offset 0, over the old sevens, and not after them.
    EXPECT_EQ(firstBytes(4), small);

    const std::vector<unsigned char> larger(300, 9);
    StreamToBuffer(GL_ARRAY_BUFFER, larger.data(), larger.size(), capacity);
    EXPECT_EQ(capacity, 600u);
    EXPECT_EQ(bufferSize(), 600u);
    EXPECT_EQ(firstBytes(300), larger);

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteBuffers(1, &buffer);
}

} // namespace
