-- The main menu's 3D scene: the demo level with a crate that falls onto its floor under
-- physics, drawn into a frame buffer that a box of the menu shows. The world steps a fixed
-- sixtieth of a second per tick while the menu shows; once the crate rests the picture stays and
-- nothing is drawn.

GL_DEPTH_TEST = 2929
GL_COLOR_AND_DEPTH = 16640

-- Where the scene lies in the menu, for the screen size; the scene test reads the same numbers.
function MenuSceneLayout()
  return {x = 20, y = 200, w = 170, h = 170}
end

local function Translation(x, y, z)
  return MATRIX_TRANSFORM(MATRIX_IDENTITY(), x, y, z)
end

function MenuSceneBuild(parent)
  local l = MenuSceneLayout()
  local s = {w = l.w, h = l.h, steps = 0, still = 0, lastY = nil, rested = false, dirty = true}
  s.box = Box(parent, l.x, l.y, l.w, l.h, 255, 255, 255)
  s.fb = OGL_FBO_CREATE(l.w, l.h, false, true, 0)
  -- Without a picture (no OpenGL) the menu has no scene.
  if not s.fb or s.fb == "0" then
    setVisible(s.box, false)
    return
  end
  OGL_FBO_CLEARCOLOUR(s.fb, 30, 40, 70)
  s.level = OGL_VBSP_CREATE("maps/menu.bsp")
  s.program = OGL_GLSL_CREATE("shaders/model.vglsl", "shaders/model.fglsl")
  s.world = NEWTON_WORLD_CREATE()
  s.crate = BINARYMODEL_CREATE("models/crate.bmmf", 2, s.world)
  -- The floor of the level as a static box whose top lies at height 0.
  s.floor = NEWTON_COLLISION_CREATE_BOX(s.world, 16, 1, 16, 0, Translation(0, -0.5, 0))
  NEWTON_BODY_CREATE_OBJECT(s.world, s.floor, MATRIX_IDENTITY(), 0)
  s.body = NEWTON_BODY_CREATE_MODEL(s.world, s.crate, Translation(-1, 4, 1), 1)
  NEWTON_BODY_SETGRAVITY(s.body, 0, -9.8, 0)
  NEWTON_BODY_ADDTORQUE(s.body, 0.5, 0, 0.8)
  KGUI_settextureid(s.box, OGL_FBO_GET_TEXTUREID(s.fb), l.w, l.h, l.w, l.h)
  menuScene = s
end

function MenuSceneDraw(s)
  OGL_FBO_BEGIN(s.fb)
  OGL_PERSPECTIVE(50, s.w / s.h, 0.1, 100)
  OGL_VM_IDENTITY()
  OGL_VM_MULTIPLY(MATRIX_LOOKAT(0, 3.5, 7, 0, 0.5, 0))
  OGL_MM_IDENTITY()
  OGL_GLENABLE(GL_DEPTH_TEST)
  OGL_CLEAR(GL_COLOR_AND_DEPTH)
  OGL_VBSP_RENDER(s.level)
  OGL_MM_SET(NEWTON_BODY_GET_MATRIX(s.body))
  BINARYMODEL_DRAW(s.crate, s.program)
  OGL_MM_IDENTITY()
  OGL_GLDISABLE(GL_DEPTH_TEST)
  OGL_FBO_END(s.fb)
end

-- The scene waits while the menu is hidden or a game runs: no one sees it then.
function MenuSceneShown()
  return menuScene ~= nil and not inGameShown and kgui_get(menu, PROP_VISIBLE) == true
end

function MenuSceneTick()
  local s = menuScene
  if not MenuSceneShown() then return end
  if not s.rested then
    NEWTON_WORLD_UPDATE(s.world, 1 / 60)
    s.steps = s.steps + 1
    local y = NEWTON_BODY_GET_MATRIX(s.body)[14]
    if s.lastY and math.abs(y - s.lastY) < 0.00001 then s.still = s.still + 1 else s.still = 0 end
    s.lastY = y
    s.dirty = true
    -- At rest once it has not moved for half a second, or at the latest after 20 seconds.
    if s.still >= 30 or s.steps >= 1200 then
      s.rested = true
      print(string.format("Menu scene: the crate rests at height %.3f after %d steps", y, s.steps))
    end
  end
  if s.dirty then
    MenuSceneDraw(s)
    s.dirty = false
  end
end
KGUI_register_tick_callback("MenuSceneTick()")
