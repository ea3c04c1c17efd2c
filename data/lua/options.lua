-- The options: the volumes of music, effects and speech, and the screen resolution.

VolumeStep = 500

function OptionsBuild()
  local cx = math.floor(ScrWidth / 2)
  options = Box(desktop, 0, 0, ScrWidth, ScrHeight, 22, 30, 52)
  Text(options, cx - 150, 40, 300, 50, "Options", UI_FONT_BIG)
  local rows = {{VOLUME_MUSIC, "Music"}, {VOLUME_EFFECTS, "Effects"}, {VOLUME_SPEECH, "Speech"}}
  volumeLabels = {}
  for i, row in ipairs(rows) do
    local y = 110 + (i - 1) * 50
    local channel = row[1]
    Text(options, cx - 230, y, 150, 40, row[2])
    Button(options, cx - 70, y, 40, 40, "-", "OptionsVolume(" .. channel .. ",-1)")
    volumeLabels[channel] = Text(options, cx - 20, y, 80, 40, "")
    Button(options, cx + 70, y, 40, 40, "+", "OptionsVolume(" .. channel .. ",1)")
    OptionsShowVolume(channel)
  end
  resolutions = GET_RESOLUTION_LIST()
  resolutionIndex = 1
  Text(options, cx - 230, 270, 150, 40, "Resolution")
  resolutionLabel = Button(options, cx - 70, 270, 180, 40, resolutions[1] or "", "OptionsNextResolution()")
  Button(options, cx - 110, 350, 220, 44, "Back", "OptionsBack()")
  setVisible(options, false)
end

-- The stored volume is the attenuation -5000..0; the scale shown is 0..100.
function OptionsShowVolume(channel)
  local level = QV_settings_getvolume(channel)
  if level == nil then level = 0 end
  kgui_set(volumeLabels[channel], PROP_TEXT, tostring(math.floor((level + 5000) / 50)))
end

function OptionsVolume(channel, direction)
  local level = (QV_settings_getvolume(channel) or 0) + 5000 + direction * VolumeStep
  QV_settings_setvolume(channel, math.max(0, math.min(5000, level)))
  OptionsShowVolume(channel)
end

function OptionsNextResolution()
  if #resolutions == 0 then return end
  resolutionIndex = resolutionIndex % #resolutions + 1
  local text = resolutions[resolutionIndex]
  kgui_set(resolutionLabel, PROP_TEXT, text)
  QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_RESOLUTION, text)
end

function OptionsBack()
  setVisible(options, false)
  setVisible(menu, true)
end
