-- The demo's command panel script. The game asks it before each rebuild of the panel; -3 leaves
-- a decision to the game's own rules. The demo lets the game decide for the people, vehicles and
-- buildings of the nations, and shows nothing for the units of nature (animals and the like),
-- whose commands the player does not give.

-- buttons[slot][half] = {ID, HALF, PRESSED, STATE, DISREASON, COMMAND, NEXT, TECHREQ, LABTECH,
-- COMMANDSTR}; state.CURUNIT holds the unit's fields; page is the page shown.
function getButtons(buttons, state, page)
  local unit = state.CURUNIT
  if unit == nil or unit.NATION ~= 0 then return -3, nil end
  local hidden = {}
  for slot = 1, 9 do
    hidden[slot] = {}
    for half = 1, 2 do
      hidden[slot][half] = {ID = buttons[slot][half].ID, STATE = 0}
    end
  end
  return 0, hidden
end

-- The class changes of the people in a building: the game's own rules.
function canChangeProfession(unit, building, class)
  return -3
end

function canChangeProfessions(unit, building, maxclasses)
  return -3
end
