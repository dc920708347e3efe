# What differs by program in its manual page, read by man/CMakeLists.txt.
# The description opens with the idea in the header comment of
# programs/<name>/main.cpp; everything the programs share is written once,
# in page.1.in. For each program:
#   summary_<name>   what it models, the line under NAME (plain text)
#   dialogue_<name>  its dialogue, the DIALOGUE section (roff)
#   example_<name>   the input of its EXAMPLES session, as printf(1) takes it
#   result_<name>    what that session enters (roff)

set(summary_enemy_one "one generic enemy, entered and shown")
set(dialogue_enemy_one [=[
The program shows the box
.B 敵を生成します
("creating an enemy"), asks for the enemy's three values (see
.BR "The values" )
and shows them back under
.B "+++ 敵のパラメータ +++"
("the enemy's values").
Then it waits for a key, and ends.]=])
set(example_enemy_one [[120 35 7\n\n]])
set(result_enemy_one "an enemy with 120 hit points, attack power 35 and agility 7,
all three on one line.")

set(summary_enemy_human "one humanoid enemy")
set(dialogue_enemy_human [=[
The program shows the box
.B 敵(人型)を生成します
("creating an enemy (humanoid)"), asks for the humanoid's three values,
the third its walk speed (see
.BR "The values" ),
and shows them back under
.B "+++ 敵(人型)のパラメータ +++"
("the enemy's values (humanoid)").
Then it waits for a key, and ends.]=])
set(example_enemy_human [[80\n12\n5\n\n]])
set(result_enemy_human "a humanoid with 80 hit points, attack power 12 and walk speed 5,
one reply a line.")

set(summary_enemy_pair "a humanoid and a bird, one after the other")
set(dialogue_enemy_pair [=[
The program asks for a humanoid under the box
.B 人型の敵を生成します
("creating a humanoid enemy"), then for a bird under
.B 鳥型の敵を生成します
("creating a bird enemy"), each with its three values (see
.BR "The values" ).
It then shows both, each under its kind's label,
.B "( 人型 )"
(humanoid) and
.B "( 鳥型 )"
(bird), waits for a key, and ends.]=])
set(example_enemy_pair [[80 12 5\n40 9 20\n\n]])
set(result_enemy_pair "a humanoid (80, 12, walk speed 5) and a bird (40, 9, flying speed 20).")

set(summary_enemy_array "a kind menu and a count menu over fixed arrays of three per kind")
set(dialogue_enemy_array [=[
The program first asks which kind of enemy to create
.RB ( 生成する敵を選んでください ,
"choose the enemy to create"):
.TP
.B 1
.B 人型
(humanoid);
.TP
.B 2
.B 鳥型
(bird),
.PP
at the prompt
.B "番号を選択してください >"
("choose a number").
Then it asks how many,
.B "生成する数を指定してください(1～3) >"
("give the number to create, 1 to 3").
Any other reply to either menu, a number or not, is refused with
.B 違うわー
("that's wrong") and
.B "*** 何かキーを入力してください ***"
("press any key"): the program waits for a key, clears the screen and asks
again.
An accepted kind clears the screen too.
.PP
It then asks for each enemy's three values (see
.BR "The values" )
under
.BR "< 1体目 >" ,
.BR "< 2体目 >" ,
\&... (the first, the second, ...), shows them all, numbered the same way
under the kind's label, waits for a key, and ends.
The enemies are kept in two arrays of three, one per kind, for the whole
run.
.PP
The end of the input at either menu leads straight to the final wait:
no enemy is entered or shown.]=])
set(example_enemy_array [[2\n2\n40 9 20\n41 10 21\n\n]])
set(result_enemy_array "two birds, (40, 9, 20) and (41, 10, 21).")

# The menu of kinds of the last two programs, which differ in how many
# enemies it takes and in the words of its refusal.
set(kind_menu [=[
Under the box
.B "敵のデータを入力します(最大@most@体まで)"
("entering the enemies' data, @most_in_words@ at most"), the program asks the type
of each enemy in turn
.RB ( "N体目の敵はどのタイプにしますか？" ,
"which type is enemy N?") at the prompt
.B "タイプを入力してください >"
("enter the type"):
.TP
.B 1
.B 人型
(humanoid): a humanoid is created and its three values asked for (see
.BR "The values" );
.TP
.B 2
.B 鳥型
(bird): the same for a bird;
.TP
.B 0
.B 終了
(end): the entry ends.
.PP
Any other number is refused with
@refusal@ and
.B "*** 何かキーを入力してください ***"
("press any key"): the program waits for a key, clears the screen and asks
again.
A reply that is not a number counts as the last number given at this
menu, or as 0 if none was.
]=])
function(kind_menu out most most_in_words refusal)
  string(CONFIGURE "${kind_menu}" menu @ONLY)
  set(${out} "${menu}" PARENT_SCOPE)
endfunction()

set(summary_enemy_roster
    "a polymorphic class family: up to three enemies of mixed kinds through CEnemy pointers")
kind_menu(menu 3 three [[.B 違うわー
("that's wrong")]])
set(dialogue_enemy_roster "${menu}")
string(APPEND dialogue_enemy_roster [=[
The entry also ends after the third enemy, and at the end of the input.
.PP
The program then tells how many enemies were entered
.RB ( "N体の敵が登録されています" ,
"N enemies are registered", or
.BR 敵が登録されていません ,
"no enemy is registered"), shows each one by its own kind under
.B "< N体目の敵 >"
("enemy N"), releases them all, waits for a key, and ends.]=])
set(example_enemy_roster [[1\n80 12 5\n2\n40 9 20\n0\n\n]])
set(result_enemy_roster "a humanoid (80, 12, walk speed 5), then a bird (40, 9, flying speed 20);
0 ends the entry.")

set(summary_enemy_registry
    "the same family with class-wide counts, a static table of five and a summary per kind")
kind_menu(menu 5 five [[.B "*** ちげーよ！ ***"
("nope!")]])
set(dialogue_enemy_registry "${menu}")
string(APPEND dialogue_enemy_registry [=[
The entry also ends after the fifth enemy, and at the end of the input.
.PP
The program then tells how many enemies were made
.RB ( "N体の敵が登録されています" ,
"N enemies are registered") and how many of each kind
.RB ( "[人型 : N体]" ,
.BR "[鳥型 : N体]" ),
each count kept by its class, or that there are none
.RB ( 敵が登録されていません ).
It shows each enemy by its own kind under
.B "< N体目の敵 >"
("enemy N"), releases them all, waits for a key, and ends.]=])
set(example_enemy_registry [[1\n80 12 5\n2\n40 9 20\n2\n41 10 21\n0\n\n]])
set(result_enemy_registry "a humanoid and two birds; the summary counts one humanoid and two birds.")
