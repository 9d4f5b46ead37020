/*
 * Declares the inline GL wrappers together with the typed arguments and the global hook that make
 * their calls observable. Each wrapper bumps counters.calls, and the draw wrappers also bump
 * counters.draws. When recording is set, the wrapper builds Args and passes them to record before
 * making the real call, so a call is written down even if GL then fails it. A Recording object
 * sets that pointer for as long as it lives. Queries go through the same path, so state checks
 * appear in a recording too.
 */
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <initializer_list>
#include <string>
#include <vector>

// Every GL call of the render engine goes through these inline wrappers. In production they
// cost one counter increment and one test of a null pointer on top of the call itself; while
// a Recording is alive each call is also written down as text, so a caller can see the exact
// sequence the engine sends.
namespace vosk::vre::gl {

// Plain, non-atomic counts in one global instance; increments are not synchronised.
struct Counters {
    unsigned long calls = 0;  // every call made through this layer
    unsigned long draws = 0;  // glDrawArrays and glDrawElements
};
extern Counters counters;

// Tagged argument in which kind selects how record prints it. i carries integers, enumerants,
// booleans and pointer values; f carries only floats. The unused field is zero.
struct Arg {
    enum Kind { INT, ENUM, FACTOR, MODE, FLOAT, BOOL };
    Kind kind;
    long long i;
    float f;
};
// The builder functions below tag one value each with its kind.
inline Arg I(long long v) {
    return {Arg::INT, v, 0};
}
inline Arg E(GLenum v) {
    return {Arg::ENUM, static_cast<long long>(v), 0};
}
// Tagged FACTOR so that record looks the value up in the blend-factor table; GL_ONE then prints by
// name rather than in hex.
inline Arg B(GLenum v) {
    return {Arg::FACTOR, static_cast<long long>(v), 0};
}
// Tagged MODE so that record uses the primitive-mode table; GL_TRIANGLES prints by name.
inline Arg M(GLenum v) {
    return {Arg::MODE, static_cast<long long>(v), 0};
}
inline Arg F(float v) {
    return {Arg::FLOAT, 0, v};
}
// Collapses any nonzero GLboolean to 1.
inline Arg Z(GLboolean v) {
    return {Arg::BOOL, v ? 1 : 0, 0};
}

// Null when nothing records; every wrapper tests it on every call.
extern std::vector<std::string>* recording;
void record(const char* fn, std::initializer_list<Arg> args);

// The GL name of an enumerant ("GL_BLEND"), or its value in hex when the table lacks it.
std::string enumName(GLenum value);

// Records every call made through this layer while alive. Not nestable.
class Recording {
  public:
    // Points the global hook at this object's vector. A second Recording would take the hook over,
    // and destroying either one would then switch recording off for both; hence the rule against
    // nesting.
    Recording() { recording = &calls_; }
    // Clears the hook unconditionally, even if another Recording has since replaced it.
    ~Recording() { recording = nullptr; }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    const std::vector<std::string>& calls() const { return calls_; }
    // Empties the lines gathered so far; recording goes on.
    void clear() { calls_.clear(); }

  private:
    std::vector<std::string> calls_;
};

// Counts first and records only when a Recording is alive. The Args are built only inside the if,
// so nothing is formatted otherwise. The do/while(0) makes the macro a single statement after an
// unbraced if.
#define VOSK_GL_RECORD(fn, ...)        \
    do {                               \
        ++counters.calls;              \
        if (recording)                 \
            record(fn, {__VA_ARGS__}); \
    } while (0)

inline void viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    VOSK_GL_RECORD("glViewport", I(x), I(y), I(w), I(h));
    ::glViewport(x, y, w, h);
}
inline void scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    VOSK_GL_RECORD("glScissor", I(x), I(y), I(w), I(h));
    ::glScissor(x, y, w, h);
}
inline void matrixMode(GLenum mode) {
    VOSK_GL_RECORD("glMatrixMode", E(mode));
    ::glMatrixMode(mode);
}
inline void loadIdentity() {
    VOSK_GL_RECORD("glLoadIdentity");
    ::glLoadIdentity();
}
inline void orthof(float l, float r, float b, float t, float n, float f) {
    VOSK_GL_RECORD("glOrthof", F(l), F(r), F(b), F(t), F(n), F(f));
    ::glOrthof(l, r, b, t, n, f);
}
inline void rotatef(float angle, float x, float y, float z) {
    VOSK_GL_RECORD("glRotatef", F(angle), F(x), F(y), F(z));
    ::glRotatef(angle, x, y, z);
}
inline void enable(GLenum cap) {
    VOSK_GL_RECORD("glEnable", E(cap));
    ::glEnable(cap);
}
inline void disable(GLenum cap) {
    VOSK_GL_RECORD("glDisable", E(cap));
    ::glDisable(cap);
}
inline void enableClientState(GLenum array) {
    VOSK_GL_RECORD("glEnableClientState", E(array));
    ::glEnableClientState(array);
}
inline void disableClientState(GLenum array) {
    VOSK_GL_RECORD("glDisableClientState", E(array));
    ::glDisableClientState(array);
}
inline void clientActiveTexture(GLenum unit) {
    VOSK_GL_RECORD("glClientActiveTexture", E(unit));
    ::glClientActiveTexture(unit);
}
inline void activeTexture(GLenum unit) {
    VOSK_GL_RECORD("glActiveTexture", E(unit));
    ::glActiveTexture(unit);
}
inline void blendFunc(GLenum src, GLenum dst) {
    VOSK_GL_RECORD("glBlendFunc", B(src), B(dst));
    ::glBlendFunc(src, dst);
}
inline void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* ptr) {
    // The pointer is recorded as its integer value; with a buffer bound, GL reads that value as a
    // byte offset into the buffer.
    VOSK_GL_RECORD("glVertexPointer", I(size), E(type), I(stride),
                   I(reinterpret_cast<long long>(ptr)));
    ::glVertexPointer(size, type, stride, ptr);
}
inline void colorPointer(GLint size, GLenum type, GLsizei stride, const void* ptr) {
    VOSK_GL_RECORD("glColorPointer", I(size), E(type), I(stride),
                   I(reinterpret_cast<long long>(ptr)));
    ::glColorPointer(size, type, stride, ptr);
}
inline void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* ptr) {
    VOSK_GL_RECORD("glTexCoordPointer", I(size), E(type), I(stride),
                   I(reinterpret_cast<long long>(ptr)));
    ::glTexCoordPointer(size, type, stride, ptr);
}
// Only the count is recorded, not the names GL generates.
inline void genBuffers(GLsizei n, GLuint* names) {
    VOSK_GL_RECORD("glGenBuffers", I(n));
    ::glGenBuffers(n, names);
}
inline void deleteBuffers(GLsizei n, const GLuint* names) {
    VOSK_GL_RECORD("glDeleteBuffers", I(n));
    ::glDeleteBuffers(n, names);
}
inline void bindBuffer(GLenum target, GLuint name) {
    VOSK_GL_RECORD("glBindBuffer", E(target), I(name));
    ::glBindBuffer(target, name);
}
// The data pointer is left out of the record; the target, the size in bytes and the usage go in.
inline void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    VOSK_GL_RECORD("glBufferData", E(target), I(size), E(usage));
    ::glBufferData(target, size, data, usage);
}
inline void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    // Records the target, offset and size, but none of the bytes.
    VOSK_GL_RECORD("glBufferSubData", E(target), I(offset), I(size));
    ::glBufferSubData(target, offset, size, data);
}
inline void drawArrays(GLenum mode, GLint first, GLsizei count) {
    // Counted as a draw here and as a call in the macro, so each draw adds one to both counters.
    ++counters.draws;
    VOSK_GL_RECORD("glDrawArrays", M(mode), I(first), I(count));
    ::glDrawArrays(mode, first, count);
}
inline void drawElements(GLenum mode, GLsizei count, GLenum type, const void* offset) {
    ++counters.draws;
    VOSK_GL_RECORD("glDrawElements", M(mode), I(count), E(type),
                   I(reinterpret_cast<long long>(offset)));
    ::glDrawElements(mode, count, type, offset);
}

inline void clearColor(float r, float g, float b, float a) {
    VOSK_GL_RECORD("glClearColor", F(r), F(g), F(b), F(a));
    ::glClearColor(r, g, b, a);
}
inline void clear(GLbitfield mask) {
    VOSK_GL_RECORD("glClear", I(mask));
    ::glClear(mask);
}

inline void scalef(float x, float y, float z) {
    VOSK_GL_RECORD("glScalef", F(x), F(y), F(z));
    ::glScalef(x, y, z);
}
inline void genTextures(GLsizei n, GLuint* names) {
    VOSK_GL_RECORD("glGenTextures", I(n));
    ::glGenTextures(n, names);
}
inline void deleteTextures(GLsizei n, const GLuint* names) {
    VOSK_GL_RECORD("glDeleteTextures", I(n));
    ::glDeleteTextures(n, names);
}
inline void bindTexture(GLenum target, GLuint name) {
    VOSK_GL_RECORD("glBindTexture", E(target), I(name));
    ::glBindTexture(target, name);
}
inline void texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h,
                       GLint border, GLenum format, GLenum type, const void* pixels) {
    // internalFormat is a GLint in the GL signature but holds an enumerant, so it is cast in order
    // to print by name. pixels is recorded only as whether it is non-null; a null upload allocates
    // the texture without filling it.
    VOSK_GL_RECORD("glTexImage2D", E(target), I(level), E(static_cast<GLenum>(internalFormat)),
                   I(w), I(h), I(border), E(format), E(type), Z(pixels != nullptr));
    ::glTexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
}
inline void texSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                          GLenum format, GLenum type, const void* pixels) {
    // The pixel data is left out of the record.
    VOSK_GL_RECORD("glTexSubImage2D", E(target), I(level), I(x), I(y), I(w), I(h), E(format),
                   E(type));
    ::glTexSubImage2D(target, level, x, y, w, h, format, type, pixels);
}
inline void texParameteri(GLenum target, GLenum name, GLint value) {
    // value is printed as an enumerant so that, for example, GL_LINEAR prints by name; an integer
    // that is not in kEnums prints in hex.
    VOSK_GL_RECORD("glTexParameteri", E(target), E(name), E(static_cast<GLenum>(value)));
    ::glTexParameteri(target, name, value);
}
inline void texEnvi(GLenum target, GLenum name, GLint value) {
    VOSK_GL_RECORD("glTexEnvi", E(target), E(name), E(static_cast<GLenum>(value)));
    ::glTexEnvi(target, name, value);
}
// Queries, for the state checks.
inline GLint getInteger(GLenum name) {
    // The query is recorded before it runs.
    VOSK_GL_RECORD("glGetIntegerv", E(name));
    // Starts at 0 so the result is 0 if GL rejects the query and leaves the output untouched.
    GLint value = 0;
    ::glGetIntegerv(name, &value);
    return value;
}
inline bool isEnabled(GLenum cap) {
    VOSK_GL_RECORD("glIsEnabled", E(cap));
    // Any nonzero GLboolean maps to true.
    return ::glIsEnabled(cap) != GL_FALSE;
}

inline GLint getTexEnv(GLenum name) {
    // Always queries GL_TEXTURE_ENV, which applies to the active texture unit.
    VOSK_GL_RECORD("glGetTexEnviv", E(GL_TEXTURE_ENV), E(name));
    GLint value = 0;
    ::glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
    return value;
}

#undef VOSK_GL_RECORD

}  // namespace vosk::vre::gl
