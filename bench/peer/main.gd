# The peer's side of the engine frame comparison: 500 scripted objects turning a little every frame, 100 routines
# that wake every frame, stepped at a fixed 60 fps. Prints the mean cost of one frame in microseconds.
extends SceneTree

const OBJECTS = 500
const ROUTINES = 100
const WARMUP_FRAMES = 120
const TIMED_FRAMES = 1200

var frame = 0
var started = 0
var ticks = 0


func _init():
	var spinner = load("res://spinner.gd")
	var holder = Node2D.new()
	holder.name = "root"
	get_root().add_child(holder)
	for i in range(OBJECTS):
		var o = Node2D.new()
		o.name = "o%d" % i
		o.set_script(spinner)
		holder.add_child(o)
	for i in range(ROUTINES):
		tick()


func tick():
	while true:
		ticks += 1
		yield(self, "idle_frame")


func _idle(_delta):
	frame += 1
	if frame == WARMUP_FRAMES:
		started = OS.get_ticks_usec()
	elif frame == WARMUP_FRAMES + TIMED_FRAMES:
		var per_frame = float(OS.get_ticks_usec() - started) / TIMED_FRAMES
		print("peer frame us: %f (routine wakes %d)" % [per_frame, ticks])
		quit()
	return false
