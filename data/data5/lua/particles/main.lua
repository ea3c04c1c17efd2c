-- Handlers of the scripted particle effects. A mission names a handler when it asks for a cloud;
-- the particle system then calls <handler>.add when the cloud is made, <handler>.tick once per
-- game tick with the particles' states, and <handler>.fade when the cloud is asked to go.
-- Handlers move particles with PARTICLE_SET and end their cloud with CLOUD_KILL.

-- smoke: a thin column that rises one pixel a tick and is gone after 40 ticks.
smoke = { age = {} }

function smoke.add(id, x, y, count)
	smoke.age[id] = 0
	for i = 0, count - 1 do
		PARTICLE_SET(id, i, PARTICLE_SET_X, x)
		PARTICLE_SET(id, i, PARTICLE_SET_Y, y - i * 4)
		PARTICLE_SET(id, i, PARTICLE_SET_VIS, true)
		PARTICLE_SET(id, i, PARTICLE_SET_TEX, "smoke")
	end
end

function smoke.tick(id, x, y, particles)
	local age = (smoke.age[id] or 0) + 1
	smoke.age[id] = age
	if age > 40 then
		smoke.age[id] = nil
		CLOUD_KILL(id)
		return
	end
	for i, p in ipairs(particles) do
		PARTICLE_SET(id, i - 1, PARTICLE_SET_Y, p.Y - 1)
		PARTICLE_SET(id, i - 1, PARTICLE_SET_FRAME, age % 8)
	end
end

function smoke.fade(id)
	smoke.age[id] = 40
end
