"""The hints both loading screens cycle through (Hint_Populate_Data), one every two seconds."""

HINTS = [
    "Keep to the posted speed limit: the score counts every second you drive at or under it.",
    "Set the junction lever before the points: the yellow board ahead shows the branch to take.",
    "A wrong branch ends at a blocked track. Missed the lever? Brake hard.",
    "Brake early: a train needs a long way to stop, and a loaded freight train even more.",
    "Stop inside the yellow platform marks below 5 km/h, then open the doors.",
    "When the horn button pulses, sound the horn for extra points.",
    "The throttle moves in steps: push it once and give the train time to answer.",
    "Signals turn green as you come; the board after them may post a new limit.",
    "Every level you complete pays its score and ten coins per level number.",
    "Faster locomotives from the store reach the posted limits sooner.",
    "The camera button shows your train from the cab, the side, behind and above.",
    "Driving at night or through fog? The lamp button switches the head lights.",
    "Watch the countdown at the top: the level fails when it reaches zero.",
]
