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

-- sparks: a fire's sparks that rise 30 pixels above its place, over and over, dimming as they
-- rise; once told to fade, the sparks in the air finish their rise and the cloud goes.
sparks = { age = {}, fading = {} }

local SPARK_RISE = 30

local function spark_height(age, i)
	return (age + i * 7) % SPARK_RISE
end

function sparks.add(id, x, y, count)
	sparks.age[id] = 0
	sparks.fading[id] = nil
	for i = 0, count - 1 do
		PARTICLE_SET(id, i, PARTICLE_SET_TEX, "spark")
		PARTICLE_SET(id, i, PARTICLE_SET_VIS, true)
		PARTICLE_SET(id, i, PARTICLE_SET_X, x + (i * 5) % 11 - 5)
		PARTICLE_SET(id, i, PARTICLE_SET_Y, y - spark_height(0, i))
		PARTICLE_SET(id, i, PARTICLE_SET_FRAME, math.floor(spark_height(0, i) * 4 / SPARK_RISE))
	end
end

function sparks.tick(id, x, y, particles)
	local age = (sparks.age[id] or 0) + 1
	sparks.age[id] = age
	local fading = sparks.fading[id]
	if fading and age - fading >= SPARK_RISE then
		sparks.age[id] = nil
		sparks.fading[id] = nil
		CLOUD_KILL(id)
		return
	end
	for i, p in ipairs(particles) do
		local h = spark_height(age, i - 1)
		-- A fading fire starts no new sparks: a spark back at the ground stays out.
		if fading and h < age - fading then
			PARTICLE_SET(id, i - 1, PARTICLE_SET_VIS, false)
		end
		PARTICLE_SET(id, i - 1, PARTICLE_SET_X, x + ((i - 1) * 5) % 11 - 5)
		PARTICLE_SET(id, i - 1, PARTICLE_SET_Y, y - h)
		PARTICLE_SET(id, i - 1, PARTICLE_SET_FRAME, math.floor(h * 4 / SPARK_RISE))
	end
end

function sparks.fade(id)
	if sparks.age[id] and not sparks.fading[id] then
		sparks.fading[id] = sparks.age[id]
	end
end
