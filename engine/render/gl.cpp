/*
 * Holds the shared call counters and the recording hook, and turns each recorded call into one
 * line of text such as "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)". A wrapper passes typed
 * Args to record. For each enumerant, record picks one of three tables by the argument's kind.
 * Values that collide across kinds therefore print with the right name: GL_ZERO and GL_ONE have
 * the same numbers as GL_POINTS and GL_LINES. A value missing from its table prints in hex.
 */
#include "engine/render/gl.h"

#include <cstdio>

namespace vosk::vre::gl {

// Incremented by the wrappers in gl.h; nothing in this file resets it.
Counters counters;
// Null while no Recording is alive; a Recording points it at its own vector.
std::vector<std::string>* recording = nullptr;

namespace {

struct Named {
    GLenum value;
    const char* name;
};

// Enumerants whose value is not shared with a more common one in the same argument kind.
const Named kEnums[] = {
    {GL_BLEND, "GL_BLEND"},
    {GL_TEXTURE_2D, "GL_TEXTURE_2D"},
    {GL_SCISSOR_TEST, "GL_SCISSOR_TEST"},
    {GL_VERTEX_ARRAY, "GL_VERTEX_ARRAY"},
    {GL_COLOR_ARRAY, "GL_COLOR_ARRAY"},
    {GL_POINT_SIZE_ARRAY_OES, "GL_POINT_SIZE_ARRAY_OES"},
    {GL_TEXTURE_COORD_ARRAY, "GL_TEXTURE_COORD_ARRAY"},
    {GL_TEXTURE0, "GL_TEXTURE0"},
    {GL_TEXTURE1, "GL_TEXTURE1"},
    {GL_ARRAY_BUFFER, "GL_ARRAY_BUFFER"},
    {GL_ELEMENT_ARRAY_BUFFER, "GL_ELEMENT_ARRAY_BUFFER"},
    {GL_ARRAY_BUFFER_BINDING, "GL_ARRAY_BUFFER_BINDING"},
    {GL_ELEMENT_ARRAY_BUFFER_BINDING, "GL_ELEMENT_ARRAY_BUFFER_BINDING"},
    {GL_STATIC_DRAW, "GL_STATIC_DRAW"},
    {GL_DYNAMIC_DRAW, "GL_DYNAMIC_DRAW"},
    {GL_FLOAT, "GL_FLOAT"},
    {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE"},
    {GL_SHORT, "GL_SHORT"},
    {GL_UNSIGNED_SHORT, "GL_UNSIGNED_SHORT"},
    {GL_TEXTURE, "GL_TEXTURE"},
    {GL_MODELVIEW, "GL_MODELVIEW"},
    {GL_PROJECTION, "GL_PROJECTION"},
    {GL_TEXTURE_ENV, "GL_TEXTURE_ENV"},
    {GL_TEXTURE_ENV_MODE, "GL_TEXTURE_ENV_MODE"},
    {GL_MODULATE, "GL_MODULATE"},
    {GL_REPLACE, "GL_REPLACE"},
    {GL_COMBINE, "GL_COMBINE"},
    {GL_TEXTURE_MIN_FILTER, "GL_TEXTURE_MIN_FILTER"},
    {GL_TEXTURE_MAG_FILTER, "GL_TEXTURE_MAG_FILTER"},
    {GL_TEXTURE_WRAP_S, "GL_TEXTURE_WRAP_S"},
    {GL_TEXTURE_WRAP_T, "GL_TEXTURE_WRAP_T"},
    {GL_LINEAR, "GL_LINEAR"},
    {GL_NEAREST, "GL_NEAREST"},
    {GL_REPEAT, "GL_REPEAT"},
    {GL_CLAMP_TO_EDGE, "GL_CLAMP_TO_EDGE"},
    {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
    {GL_NORMAL_ARRAY, "GL_NORMAL_ARRAY"},
    {GL_RGB, "GL_RGB"},
    {GL_RGBA, "GL_RGBA"},
    {GL_ALPHA, "GL_ALPHA"},
    {GL_LUMINANCE, "GL_LUMINANCE"},
    {GL_LUMINANCE_ALPHA, "GL_LUMINANCE_ALPHA"},
    {GL_UNSIGNED_SHORT_5_6_5, "GL_UNSIGNED_SHORT_5_6_5"},
    {GL_UNSIGNED_SHORT_5_5_5_1, "GL_UNSIGNED_SHORT_5_5_5_1"},
    {GL_UNSIGNED_SHORT_4_4_4_4, "GL_UNSIGNED_SHORT_4_4_4_4"},
    {GL_COMBINE_RGB, "GL_COMBINE_RGB"},
    {GL_COMBINE_ALPHA, "GL_COMBINE_ALPHA"},
    {GL_SRC0_RGB, "GL_SRC0_RGB"},
    {GL_SRC1_RGB, "GL_SRC1_RGB"},
    {GL_SRC0_ALPHA, "GL_SRC0_ALPHA"},
    {GL_SRC1_ALPHA, "GL_SRC1_ALPHA"},
    {GL_OPERAND0_RGB, "GL_OPERAND0_RGB"},
    {GL_OPERAND0_ALPHA, "GL_OPERAND0_ALPHA"},
    {GL_OPERAND1_ALPHA, "GL_OPERAND1_ALPHA"},
    {GL_PREVIOUS, "GL_PREVIOUS"},
    {GL_SRC_COLOR, "GL_SRC_COLOR"},
    {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
};

// Blend factors get a table of their own because 0 and 1 would otherwise print as primitive modes
// or in hex.
const Named kFactors[] = {
    {GL_ZERO, "GL_ZERO"},
    {GL_ONE, "GL_ONE"},
    {GL_DST_COLOR, "GL_DST_COLOR"},
    {GL_ONE_MINUS_DST_COLOR, "GL_ONE_MINUS_DST_COLOR"},
    {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
    {GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA"},
    {GL_DST_ALPHA, "GL_DST_ALPHA"},
    {GL_ONE_MINUS_DST_ALPHA, "GL_ONE_MINUS_DST_ALPHA"},
    {GL_SRC_ALPHA_SATURATE, "GL_SRC_ALPHA_SATURATE"},
};

// Consulted only for Arg::MODE, that is, the first argument of the draw calls.
const Named kModes[] = {
    {GL_POINTS, "GL_POINTS"},
    {GL_LINES, "GL_LINES"},
    {GL_LINE_LOOP, "GL_LINE_LOOP"},
    {GL_LINE_STRIP, "GL_LINE_STRIP"},
    {GL_TRIANGLES, "GL_TRIANGLES"},
    {GL_TRIANGLE_STRIP, "GL_TRIANGLE_STRIP"},
    {GL_TRIANGLE_FAN, "GL_TRIANGLE_FAN"},
};

// Linear search in which the first matching entry wins, so a value listed twice always prints
// under its earlier name.
template <size_t N>
std::string lookup(const Named (&table)[N], GLenum value) {
    for (const Named& n : table) {
        if (n.value == value)
            return n.name;
    }
    // 16 bytes hold "0x", up to eight hex digits of a 32-bit GLenum and the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", value);
    return buf;
}

}  // namespace

// Uses the general table only, so a blend factor or primitive mode value prints under whatever
// name kEnums gives it, or in hex.
std::string enumName(GLenum value) {
    return lookup(kEnums, value);
}

// Builds one line per call with the arguments joined by ", ". For example, record("glScissor",
// {I(10), I(20), I(100), I(50)}) appends "glScissor(10, 20, 100, 50)".
void record(const char* fn, std::initializer_list<Arg> args) {
    std::string call = fn;
    call += '(';
    // Keeps a separator off the front; an empty list gives "glLoadIdentity()".
    bool first = true;
    for (const Arg& a : args) {
        if (!first)
            call += ", ";
        first = false;
        switch (a.kind) {
            case Arg::INT:
                // Pointers passed as INT print here as decimal numbers.
                call += std::to_string(a.i);
                break;
            case Arg::ENUM:
                call += lookup(kEnums, static_cast<GLenum>(a.i));
                break;
            case Arg::FACTOR:
                call += lookup(kFactors, static_cast<GLenum>(a.i));
                break;
            case Arg::MODE:
                call += lookup(kModes, static_cast<GLenum>(a.i));
                break;
            case Arg::BOOL:
                // Any nonzero value prints as GL_TRUE.
                call += a.i ? "GL_TRUE" : "GL_FALSE";
                break;
            case Arg::FLOAT: {
                char buf[32];
                // %g drops trailing zeros, so 90.0f prints as "90" and -1.0f as "-1". It keeps six
                // significant digits, so 1234567 would print as 1.23457e+06.
                std::snprintf(buf, sizeof buf, "%g", static_cast<double>(a.f));
                call += buf;
                break;
            }
        }
    }
    call += ')';
    // Precondition: recording is non-null. The wrapper macro in gl.h tests it before calling.
    recording->push_back(std::move(call));
}

}  // namespace vosk::vre::gl
