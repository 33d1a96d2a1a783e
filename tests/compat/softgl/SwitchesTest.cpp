// Switches the handheld has without a visible effect keep the picture as it
// is; the others and the matrices behave as GL's.
#include <cmath>

#include "SoftGlFixture.h"

namespace {

struct QuietSwitch {
  GLenum cap;
  const char* name;
  bool onAtStart;
};

const QuietSwitch kQuietSwitches[] = {
    {GL_FOG, "fog", false},
    {GL_BLEND, "blend", false},
    {GL_ALPHA_TEST, "alpha test", false},
    {GL_DITHER, "dither", true},
    {GL_POINT_SMOOTH, "point smooth", false},
    {GL_LINE_SMOOTH, "line smooth", false},
    {GL_POLYGON_SMOOTH, "polygon smooth", false},
    {GL_STENCIL_TEST, "stencil test", false},
};

}  // namespace

TEST_F(SoftGlTest, QuietSwitchesAreRememberedAndLeaveThePictureAlone) {
  // A grey quad far from the eye (fog would darken it, dithering would
  // speckle its colour, which lies between two 5-bit steps), a line and a
  // point, each one pixel wide.
  std::vector<std::uint16_t> expected = Filled(0);
  Paint(expected, 4, 4, 30, 30, kGrey);
  Paint(expected, 34, 10, 60, 11, kYellow);
  Paint(expected, 40, 30, 41, 31, kYellow);

  for (const QuietSwitch& s : kQuietSwitches) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(glIsEnabled(s.cap), s.onAtStart ? GL_TRUE : GL_FALSE);
    glEnable(s.cap);
    EXPECT_EQ(glIsEnabled(s.cap), GL_TRUE);

    CpuPaint(0, 0, kWidth, kHeight, 0);
    GlQuad(4, 4, 30, 30, -0.9f, 0.5f, 0.5f, 0.5f);
    glColor4f(1, 1, 0, 0);
    glBegin(GL_LINES);
    glVertex3f(34, 10.5f, -0.9f);
    glVertex3f(60, 10.5f, -0.9f);
    glEnd();
    glBegin(GL_POINTS);
    glVertex3f(40.5f, 30.5f, -0.9f);
    glEnd();
    glFlush();
    EXPECT_EQ(frame_, expected);

    glDisable(s.cap);
    EXPECT_EQ(glIsEnabled(s.cap), GL_FALSE);
  }
}

TEST_F(SoftGlTest, CullingFollowsTheFrontFace) {
  struct Case {
    bool cull;
    GLenum frontFace;
    bool drawn;
  };
  // The quad's corners run counter-clockwise on the screen.
  const Case cases[] = {{false, GL_CW, true}, {true, GL_CW, false}, {true, GL_CCW, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cull " << c.cull << " front " << c.frontFace);
    if (c.cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), c.cull ? GL_TRUE : GL_FALSE);
    glFrontFace(c.frontFace);
    CpuPaint(0, 0, kWidth, kHeight, 0);
    GlQuad(8, 8, 16, 16, 0, 1, 0, 0);
    glFlush();
    EXPECT_EQ(Pixel(12, 12), c.drawn ? kRed : 0);
  }
}

TEST_F(SoftGlTest, MatricesAndViewportReadBackAsSet) {
  // Column-major matrices of the published glFrustum and glOrtho formulas.
  const double l = -2, r = 3, b = -1, t = 4, n = 1, f = 10;
  const float frustum[16] = {float(2 * n / (r - l)), 0, 0, 0,
                             0, float(2 * n / (t - b)), 0, 0,
                             float((r + l) / (r - l)), float((t + b) / (t - b)), float(-(f + n) / (f - n)), -1,
                             0, 0, float(-2 * f * n / (f - n)), 0};
  const float ortho[16] = {float(2 / (r - l)), 0, 0, 0,
                           0, float(2 / (t - b)), 0, 0,
                           0, 0, float(-2 / (f - n)), 0,
                           float(-(r + l) / (r - l)), float(-(t + b) / (t - b)), float(-(f + n) / (f - n)), 1};
  struct Case {
    const char* name;
    void (*set)(double, double, double, double, double, double);
    const float* matrix;
  };
  const Case cases[] = {{"frustum", glFrustum, frustum}, {"ortho", glOrtho, ortho}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    c.set(l, r, b, t, n, f);
    float read[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, read);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(read[i], c.matrix[i], 1e-6) << i;
  }

  // Modelview: translate then scale then a quarter turn about z, as columns.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glPushMatrix();
  glTranslatef(1, 2, 3);
  glScalef(2, 3, 4);
  glRotatef(90, 0, 0, 1);
  float read[16] = {};
  glGetFloatv(GL_MODELVIEW_MATRIX, read);
  const float expected[16] = {0, 3, 0, 0, -2, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(read[i], expected[i], 1e-6) << i;
  glPopMatrix();
  glGetFloatv(GL_MODELVIEW_MATRIX, read);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(read[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

  glViewport(3, 5, 40, 20);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ((std::vector<GLint>(viewport, viewport + 4)), (std::vector<GLint>{3, 5, 40, 20}));
}
