# A node with a little work every frame, as the engine benchmark's Spinner has.
extends Node2D

var speed = 90.0


func _process(delta):
	rotation_degrees += speed * delta
