#pragma once

#include <GLES/gl.h>

namespace vosk::vre {

// How a texture unit combines its texture with the incoming colour. One static object per
// mode; unit states compare the pointers and send a mode only when the pointer changes.
class TexEnvMode {
  public:
    virtual ~TexEnvMode() = default;
    // Sends the mode's settings on GL_TEXTURE_ENV of the active unit.
    virtual void apply() const = 0;
    // Reads the settings back; on a difference writes one ERROR line and returns false.
    virtual bool check() const = 0;

    void applyAfter(const TexEnvMode* previous) const {
        if (previous != this)
            apply();
    }

    // One glTexEnvi setting.
    struct Param {
        GLenum name;
        GLenum value;
    };

  protected:
    template <int N>
    static void send(const Param (&params)[N]) {
        send(params, N);
    }
    template <int N>
    static bool compare(const Param (&params)[N]) {
        return compare(params, N);
    }

  private:
    static void send(const Param* params, int count);
    static bool compare(const Param* params, int count);
};

// Colour from the incoming fragment unchanged; texture alpha times incoming alpha.
class TexEnvCombine : public TexEnvMode {
  public:
    void apply() const override;
    bool check() const override;
};

// Texture times incoming colour, component by component.
class TexEnvModulate : public TexEnvMode {
  public:
    void apply() const override;
    bool check() const override;
};

// The texture alone.
class TexEnvReplace : public TexEnvMode {
  public:
    void apply() const override;
    bool check() const override;
};

extern const TexEnvCombine texEnvCombine;
extern const TexEnvModulate texEnvModulate;
extern const TexEnvReplace texEnvReplace;

}  // namespace vosk::vre
