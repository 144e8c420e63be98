# Scripts too large to keep in the repository, written at configure time: nesting up to
# the parser's limit of 200 levels and past it, and long flat runs of terms, arguments and
# statements, each far larger than any the runner's stack could take one level per item.

set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(too_deep "nested too deep: more than 200 levels of brackets, operators, calls and blocks")

# `text` repeated `count` times, into `out`.
function(repeated out text count)
  string(REPEAT "${text}" ${count} result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(generated_file name content)
  file(CONFIGURE OUTPUT ${generated}/${name} CONTENT "${content}" @ONLY)
endfunction()

# A generated script that must stop at LINE with the nesting message.
function(too_deep_test case line content)
  generated_file(${case}.rbs "${content}")
  kzv_add_script_test(script_too_deep_${case} ${generated}/${case}.rbs "" EXIT_CODE 1
    STDERR "${case}.rbs:${line}: ${too_deep}")
endfunction()

# Past the limit, by one level and by far, for every kind of nesting.
repeated(open "(" 201)
repeated(close ")" 201)
too_deep_test(brackets_201 1 "Print ${open}1${close}\n")
repeated(open "(" 100000)
repeated(close ")" 100000)
too_deep_test(brackets 1 "Print ${open}1${close}\n")
repeated(signs "-" 200000)
too_deep_test(minus_signs 1 "Print ${signs}1\n")
repeated(nots "Not " 100000)
too_deep_test(nots 1 "Print ${nots}True\n")
repeated(open "Len(Str(" 50000)
repeated(close "))" 50000)
too_deep_test(call_arguments 1 "Print ${open}1${close}\n")
repeated(members ".Parent" 100000)
too_deep_test(members 2 "Dim f As FolderItem = GetFolderItem(\"/\")\nPrint f${members}.Name\n")
repeated(open "If True Then\n" 100000)
repeated(close "End If\n" 100000)
too_deep_test(blocks 201 "${open}Print 1\n${close}")
repeated(open "For i As Integer = 1 To 1\nWhile True\n" 50000)
repeated(close "Exit\nWend\nNext\n" 50000)
too_deep_test(loops 201 "${open}Print 1\n${close}")
repeated(open "If True Then " 100000)
too_deep_test(one_line_ifs 1 "${open}Print 1\n")

# At the limit every kind of nesting runs.
repeated(brackets_open "(" 200)
repeated(brackets_close ")" 200)
repeated(signs "-" 200)
repeated(nots "Not " 200)
repeated(calls_open "Len(Str(" 100)
repeated(calls_close "))" 100)
repeated(children ".Child(\"a\")" 199)
repeated(blocks_open "If True Then\n" 200)
repeated(blocks_close "End If\n" 200)
repeated(one_line_ifs "If True Then " 200)
generated_file(deepest.rbs "\
Print ${brackets_open}1${brackets_close}
Print ${signs}1
Print ${nots}True
Print ${calls_open}1${calls_close}
Print GetFolderItem(\"/\")${children}.Name
${blocks_open}Print \"in 200 blocks\"
${blocks_close}${one_line_ifs}Print \"in 200 one-line Ifs\"
")
generated_file(deepest.out "1\n1\nTrue\n1\na\nin 200 blocks\nin 200 one-line Ifs\n")
kzv_add_script_test(script_deepest_nesting ${generated}/deepest.rbs ${generated}/deepest.out)

# A Sub that recurses until the interpreter refuses the next call runs, at every depth, a
# body nested to the limit: 1 for the Sub, 100 blocks, 99 for the expressions.
repeated(blocks_open "  If True Then\n" 100)
repeated(blocks_close "  End If\n" 100)
repeated(calls_open "Len(Str(" 49)
repeated(calls_close "))" 49)
repeated(terms_open "1 + 1 * -(" 49)
repeated(terms_close ")" 49)
generated_file(deepest_in_recursion.rbs "\
Down
Sub Down()
${blocks_open}    Dim n As Integer = ${calls_open}(1)${calls_close}
    Dim b As Boolean = False Or True And Not 0 = ${terms_open}0${terms_close}
    Down
${blocks_close}End Sub
")
kzv_add_script_test(script_deepest_nesting_in_recursion ${generated}/deepest_in_recursion.rbs "" EXIT_CODE 1
  STDERR "deepest_in_recursion.rbs:105: stack overflow: calls nested too deep in Down")

# Long flat runs cost no stack per item, in parsing, running and freeing the script.
repeated(ones "1+" 99999)
repeated(mixed " + 2 * 3 - 5" 10000)
repeated(comparisons "1 = 2 Or " 19999)
repeated(arguments "1, " 99999)
repeated(printed "1\t" 99999)
repeated(statements "n = n + 1\n" 20000)
repeated(else_ifs "ElseIf n = 0 Then\n  Print \"never\"\n" 20000)
generated_file(long_runs.rbs "\
Print ${ones}1
Print 0${mixed}
Print ${comparisons}1 < 2
Print ${arguments}1
Dim n As Integer
${statements}Print n
If n = 0 Then
${else_ifs}Else
  Print \"after the ElseIfs\"
End If
")
generated_file(long_runs.out "100000\n10000\nTrue\n${printed}1\n20000\nafter the ElseIfs\n")
kzv_add_script_test(script_long_runs ${generated}/long_runs.rbs ${generated}/long_runs.out)
