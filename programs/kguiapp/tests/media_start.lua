-- The media test's start script: a script-drawn texture, two OpenGL textures uploaded from a
-- frame buffer's pixels (one created, one created and then updated) and a film, each on an image
-- button in a row at the top left, 64 pixels square from x 20, 120 apart. It prints what it
-- found and "media: ready" once everything is placed.

function Square(x, y, w, h)
  local id = kgui_create(TYPE_IMAGEBUTTON, desktop)
  kgui_set(id, PROP_X, x)
  kgui_set(id, PROP_Y, y)
  kgui_set(id, PROP_W, w)
  kgui_set(id, PROP_H, h)
  kgui_set(id, PROP_TEXT, "")
  return id
end

for _, f in ipairs({{"CTEXAPI_NEWTEXTURE", CTEXAPI_NEWTEXTURE}, {"APP_CTEXAPI_SETELEMENT", APP_CTEXAPI_SETELEMENT}, {"QV_CTEXAPI_DRAWBOX", QV_CTEXAPI_DRAWBOX}, {"VIDEO_LOAD", VIDEO_LOAD}, {"QV_VIDEO_PLAY", QV_VIDEO_PLAY}, {"OGL_FBO_CREATE", OGL_FBO_CREATE}, {"OGL_FBO_COPY_TO_MEMORY", OGL_FBO_COPY_TO_MEMORY}, {"OGL_TEXTURE_CREATE", OGL_TEXTURE_CREATE}, {"OGL_TEXTURE_UPDATE", OGL_TEXTURE_UPDATE}, {"OGL_TEXTURE_FREE", OGL_TEXTURE_FREE}, {"OGL_TEXTURE_NEW", OGL_TEXTURE_NEW}, {"GET_MONITOR_LIST", GET_MONITOR_LIST}}) do
  print("media: " .. f[1] .. " " .. type(f[2]))
end

-- A texture the script draws: red.
local drawn = CTEXAPI_NEWTEXTURE(16, 16)
CTEXAPI_DRAWBOX(drawn, 0, 0, 16, 16, 255, 0, 0, 255)
CTEXAPI_UPLOADTEXTURE(drawn)
CTEXAPI_SETELEMENT(drawn, Square(20, 20, 64, 64))

-- A frame buffer's pixels, read into memory: 6 x 4 without transparency, three bytes a pixel,
-- so a row of 18 bytes that a reader assuming four-byte rows would misplace.
GL_COLOR_BUFFER_BIT, GL_RGB, GL_BGR = 16384, 6407, 32992
function Filled(r, g, b)
  local fb = OGL_FBO_CREATE(6, 4, false, false, 0)
  OGL_FBO_CLEARCOLOUR(fb, r, g, b)
  OGL_FBO_BEGIN(fb)
  OGL_CLEAR(GL_COLOR_BUFFER_BIT)
  OGL_FBO_END(fb)
  return OGL_FBO_COPY_TO_MEMORY(fb)
end
local green = Filled(0, 255, 0)
local blue = Filled(0, 0, 255)

-- Created from green pixels, flipped on the way.
local created = OGL_TEXTURE_CREATE(false, 6, 4, GL_RGB, GL_BGR, green, true)
KGUI_settextureid(Square(140, 20, 64, 64), created, 6, 4, 6, 4)
-- Created green, then replaced by blue.
local updated = OGL_TEXTURE_CREATE(false, 6, 4, GL_RGB, GL_BGR, green, false)
OGL_TEXTURE_UPDATE(updated, 0, 0, 0, 6, 4, GL_BGR, blue)
KGUI_settextureid(Square(260, 20, 64, 64), updated, 6, 4, 6, 4)
-- Handles that name no buffer upload nothing and break nothing; a texture the host did not
-- make is not the script's to free.
print("media: unnamed " .. OGL_TEXTURE_CREATE(false, 6, 4, GL_RGB, GL_BGR, "12345", false))
OGL_TEXTURE_UPDATE(updated, 0, 0, 0, 64, 64, GL_BGR, blue)
OGL_TEXTURE_FREE(999999)
local spare = OGL_TEXTURE_CREATE(false, 6, 4, GL_RGB, GL_BGR, blue, false)
OGL_TEXTURE_FREE(spare)
print("media: textures " .. created .. " " .. updated)

-- The demo film beside the program, on its first frame.
local film = VIDEO_LOAD(Square(380, 20, 160, 120), "%app%videos/intro.prx", "", false)
print("media: film " .. film)
print("media: ready")
